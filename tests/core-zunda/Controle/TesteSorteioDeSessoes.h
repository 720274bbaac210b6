#ifndef TESTESORTEIODESESSOES_H
#define TESTESORTEIODESESSOES_H

#include <QObject>

// Sessões sorteadas que valem entre execuções: o arquivo guarda as cem últimas da máquina.
class TesteSorteioDeSessoes : public QObject
{
    Q_OBJECT

private slots:
    void guardaAsUltimasCemEntreExecucoes();
    void arquivoIlegivelNaoImpedeOSorteio();
    void estadoSoDoUsuario();
    void armadilhasNoLugarDoArquivo_data();
    void armadilhasNoLugarDoArquivo();
};

#endif
