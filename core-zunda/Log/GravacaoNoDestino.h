#ifndef GRAVACAONODESTINO_H
#define GRAVACAONODESTINO_H

#include <QByteArray>
#include <QString>

#include <memory>

// Gravação de um arquivo onde o usuário mandou (PDF e comandos de impressora do extrato, log
// extraído, CF-e emitidos). A regra do destino é uma só:
// - arquivo comum ou nome novo: gravado ao lado e trocado de uma vez (quem lê nunca vê metade);
// - dispositivo de caractere ou FIFO: escrito direto, com prazo (um FIFO sem leitor não trava);
// - diretório, dispositivo de bloco, soquete ou o que mais for: recusado.
// Confere-se antes do trabalho (e antes de pedir algo ao equipamento); grava-se depois, no que foi
// aberto ao conferir: o nome não é aberto de novo, e a troca acontece no diretório já aberto, de modo
// que um nome trocado por um link no meio do caminho não desvia a gravação. Um link só é seguido
// quando é do usuário que roda o programa ou de root.
class GravacaoNoDestino
{
public:
    struct Aberto; // o que a plataforma guarda entre a conferência e a gravação
    struct Destino
    {
        enum class Tipo { Novo, Comum, Direto };
        Tipo tipo = Tipo::Novo;
        QString informado;   // como veio, para as mensagens
        QString caminho;     // com os links já seguidos: é ele que a troca substitui
        bool saidaPadrao = false; // o mesmo arquivo, FIFO ou terminal da saída padrão do processo
        std::shared_ptr<const Aberto> aberto;
    };

    // Falso, com o motivo, para um destino em que não se pode gravar pela regra acima. Um arquivo
    // comum existente num diretório em que não se pode criar arquivo é recusado: a troca de uma
    // vez precisa criar o novo ao lado, e escrever por cima deixaria meio arquivo numa falha.
    static bool confere(const QString &informado, Destino *destino, QString *erro);
    // Falso, com o motivo nomeado ("sem espaço no disco", "ninguém lendo o FIFO"...), quando os
    // bytes não chegaram inteiros; um arquivo comum fica como estava.
    static bool grava(const Destino &destino, const QByteArray &bytes, QString *erro);
    // Confere e grava.
    static bool grava(const QString &informado, const QByteArray &bytes, QString *erro);
    // Os dois nomes levam ao mesmo arquivo (o mesmo dispositivo e nó).
    static bool mesmoArquivo(const QString &um, const QString &outro);

    // Quanto se espera um leitor no FIFO, e uma escrita direta sem nenhum progresso.
    static constexpr int prazoDoLeitorMs = 5000;
    static constexpr int prazoSemProgressoMs = 30000;
};

#endif
