#ifndef COMANDOSDEVENDA_H
#define COMANDOSDEVENDA_H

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
    // Grava o CF-e do campo 7 da resposta como prefixo + chave + ".xml" no destino pedido.
    static bool gravaCFe(const ExecucaoDoSubcomando &execucao, const QString &prefixo, const QString &base64,
                         const QString &chave, QString *caminho, QString *erro);
    static bool destinoGravavel(const ExecucaoDoSubcomando &execucao, QString *erro);
    static QString arquivoDaUltimaVenda();
};

#endif
