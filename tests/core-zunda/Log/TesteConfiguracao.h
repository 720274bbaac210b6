#ifndef TESTECONFIGURACAO_H
#define TESTECONFIGURACAO_H

#include <QObject>

class TesteConfiguracao : public QObject
{
    Q_OBJECT
public:
    // O processo filho grava conjuntos de valores sem parar, até ser morto.
    static bool ehProcessoFilho();
    static int executaProcessoFilho();

private slots:
    void ausenteDaOPadraoEmNivel2();
    void valorEscritoFicaSobASecao();
    void codigoDeAtivacaoNaoApareceNoLog();
    void leituras_data();
    void leituras();
    void iniSemEscritaNaoTrava();
    void segredoDeixaOIniSoDoDono();
    void gravacaoConjuntaSobreviveAoKill();
};

#endif
