#ifndef COMANDOEXTRATO_H
#define COMANDOEXTRATO_H

#include <QByteArray>
#include <QString>

// O extrato pedido pela linha de comando: lê o CF-e emitido (e, no cancelamento, o da venda) e
// grava o PDF e/ou os comandos da impressora térmica (num arquivo ou direto no dispositivo). Quem chama lê as opções e passa os
// valores como vieram; aqui eles são conferidos, com o CF-e e os destinos, antes de qualquer
// gravação. Precisa de uma QGuiApplication (fontes do PDF). Só estruturas de valores no
// cabeçalho: quem carrega o extrato num módulo à parte as usa sem ligar com ele.
class ComandoExtrato
{
public:
    struct Pedido
    {
        QString arquivo;         // o arquivo do CF-e (o XML ou o seu base64)
        QString origem;          // o arquivo como o usuário o deu, para as mensagens
        QString venda;           // só no cancelamento: o CF-e da venda; vazio: procurado ao lado
        QString pdf, escPos;     // destinos; vazio: não grava
        QString largura = QStringLiteral("80");
        QString pagina = QStringLiteral("850");
        QString papel = QStringLiteral("a4"); // do PDF: "a4" ou "rolo" (a página do tamanho da bobina)
        QString consulta;
    };

    struct Resultado
    {
        enum Desfecho {
            Gravado,
            EntradaInvalida,     // nada foi gravado
            FalhaAoGravar,       // o que já saiu fica em pdf/escPos
        };
        Desfecho desfecho = Gravado;
        QString erro;
        QString tipo;            // "venda" ou "cancelamento"
        QString chave;           // "CFe" e os 44 algarismos do documento lido
        QString chaveCancelada;  // só no cancelamento
        QString pdf, escPos;     // os destinos já gravados
        int bytesEscPos = 0;
        bool escPosNaSaidaPadrao = false; // as mensagens vão então para a saída de erro
        QString semQrCode;       // por que o QR code da venda cancelada não saiu
    };

    // Nenhuma exceção sai daqui: vira a falha no resultado.
    static Resultado executa(const Pedido &pedido);

private:
    static void gera(const Pedido &pedido, Resultado *resultado);
};

#endif
