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

private:
    static bool leXml(const ExecucaoDoSubcomando &execucao, const QString &arquivo, QByteArray *conteudo,
                      QString *erro);
    // Envia a venda ou o cancelamento e grava o CF-e devolvido como prefixo + chave + ".xml" no
    // destino pedido; um CF-e que não pôde ser gravado fica no erro do resultado.
    static ResultadoDoComando enviaEGravaCFe(const ExecucaoDoSubcomando &execucao, const IC_param &pedido,
                                             const QString &prefixo, QString *caminho, QString *chave);
    static bool destinoGravavel(const ExecucaoDoSubcomando &execucao, QString *erro);
    static QString arquivoDaUltimaVenda();
};

#endif
