#ifndef COMANDOSDEVENDA_H
#define COMANDOSDEVENDA_H

#include "TiposDeConsulta.h"

#include <QByteArray>
#include <QString>

class ExecucaoDoSubcomando;
class ResultadoDoComando;

// Venda de teste, cancelamento da última venda e teste fim a fim.
class ComandosDeVenda
{
public:
    static ResultadoDoComando testeFimAFim(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando vender(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando cancelar(ExecucaoDoSubcomando &execucao);

    // Grava o CF-e de uma resposta de venda ou cancelamento como prefixo + chave + ".xml" no destino
    // pedido; devolve o motivo quando a chave é inválida ou o arquivo não pôde ser gravado.
    static QString gravaCFe(const ExecucaoDoSubcomando &execucao, const QString &resposta, const QString &prefixo,
                            QString *caminho, QString *chave);
    // A venda fica guardada para o cancelamento sem arquivo.
    static void guardaUltimaVenda(const QString &caminho);
    static bool destinoGravavel(const ExecucaoDoSubcomando &execucao, QString *erro);

private:
    static bool leXml(const ExecucaoDoSubcomando &execucao, const QString &arquivo, QByteArray *conteudo,
                      QString *erro);
    // Envia a venda ou o cancelamento e grava o CF-e devolvido; um CF-e que não pôde ser gravado
    // fica no erro do resultado. Sem resposta, a recuperação pela sessão decide o desfecho.
    static ResultadoDoComando enviaEGravaCFe(const ExecucaoDoSubcomando &execucao, IC_param pedido,
                                             const QString &prefixo, QString *caminho, QString *chave);
    static QString arquivoDaUltimaVenda();
};

#endif
