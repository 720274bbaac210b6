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
    // Por último: a cópia carregada tem o nome interno do driver, e o sistema a daria a quem
    // procurasse esse nome depois.
    void arquivoNomeadoEhOUnicoTentado();
};

#endif
