#ifndef TESTEDRIVERSEFAZ_H
#define TESTEDRIVERSEFAZ_H

#include <QObject>

class TesteDriverSefaz : public QObject
{
    Q_OBJECT
private slots:
    void sessoesComecamEm1EVoltamA1();
    void semDriverTodaChamadaDaOTextoDeFalha();
    void mfeInstaladoDepoisEhAchadoDllsatNao();
    void dllsatTemPreferencia();
    void argumentosChegamIntactos();
    void exportacaoAusenteRespondeNulo();
};

#endif
