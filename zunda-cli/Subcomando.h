#ifndef SUBCOMANDO_H
#define SUBCOMANDO_H

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class ExecucaoDoSubcomando;
class ResultadoDoComando;

// Uma linha da tabela de subcomandos: tudo o que a ajuda, a leitura da linha e a execução precisam.
struct Subcomando
{
    enum Codigo {
        SemCodigo,       // não usa o código de ativação
        CodigoOpcional,  // usa o código quando há um; sem ele, o padrão do módulo
        CodigoExigido,   // sem código, o pedido nem sai
    };

    QString nome;                        // uma ou duas palavras ("rede configurar")
    QString argumentos;                  // como aparecem na ajuda ("ARQUIVO", "[ARQUIVO]")
    int minimoDeArgumentos = 0;
    int maximoDeArgumentos = 0;
    QString resumo;                      // uma linha, para a lista de subcomandos
    QString descricao;                   // o parágrafo da ajuda do subcomando
    Codigo codigo = SemCodigo;
    QList<QCommandLineOption> opcoes;    // além das comuns a todos
    ResultadoDoComando (*executa)(ExecucaoDoSubcomando &execucao) = nullptr;
    QStringList saidas;                  // "N o que quer dizer", para a ajuda; vazia: as do equipamento
    bool grafico = false;                // roda sobre o módulo gráfico (fontes, PDF), sem o equipamento
    bool soLeitura = false;              // não grava nada: roda sem diretório de dados nem de estado
    bool monitoracao = false;            // erros de uso saem como UNKNOWN (3), com prazo total (-t)
};

#endif
