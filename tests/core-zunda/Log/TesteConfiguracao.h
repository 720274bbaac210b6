#ifndef TESTECONFIGURACAO_H
#define TESTECONFIGURACAO_H

#include <QObject>

class TesteConfiguracao : public QObject
{
    Q_OBJECT
private slots:
    void ausenteDaOPadraoEmNivel2();
    void valorEscritoFicaSobASecao();
    void codigoDeAtivacaoNaoApareceNoLog();
    void leituras_data();
    void leituras();
    void iniSemEscritaNaoTrava();
};

#endif
