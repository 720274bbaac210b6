#ifndef TESTEREDE_H
#define TESTEREDE_H

#include <QObject>

// A página de rede: a regra do estado, o pedido montado, as conferências e o que fica guardado.
class TesteRede : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void foraDoCearaSoOCabo();
    void noCearaAsTresInterfaces();
    void conferenciasRecusamMasGuardam_data();
    void conferenciasRecusamMasGuardam();
    void camposConferidosAntesDeEnviar_data();
    void camposConferidosAntesDeEnviar();
    void prioridadesDistintasVaoParaOMfe();
    void importanteDepoisDeTodaResposta();
    void regraDoProxy();
    void carregaOQueFoiGuardado();
};

#endif
