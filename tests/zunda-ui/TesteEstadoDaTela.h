/*
 * Declares the stored-state test slots; QtTest calls init() before each slot, and
 * soSMaiusculoEhAtivo_data() supplies the rows for soSMaiusculoEhAtivo().
 */
#ifndef TESTEESTADODATELA_H
#define TESTEESTADODATELA_H

#include <QObject>

class TesteEstadoDaTela : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void padroesSemNadaGuardado();
    void mesmoCodigoCifraDiferenteACadaGravacao();
    void cadaGrupoTemASuaChave();
    void soSMaiusculoEhAtivo_data();
    void soSMaiusculoEhAtivo();
    void paginaDeRedeVoltaComoFoiGravada();
    void segredosNuncaFicamEmClaro();
    void arquivoSoDoDono();
};

#endif
