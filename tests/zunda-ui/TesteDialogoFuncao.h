#ifndef TESTEDIALOGOFUNCAO_H
#define TESTEDIALOGOFUNCAO_H

#include <QObject>

// O diálogo que pergunta o código (ou a assinatura) antes de uma operação, executado de verdade.
class TesteDialogoFuncao : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void semNadaGuardadoUsaODigitado();
    void moduloNaoAtivoUsaOCodigoPadrao();
    void simDepoisDeNaoVoltaOParGuardado();
    void naoDepoisSimUsaODigitado_data();
    void naoDepoisSimUsaODigitado();
    void parGuardadoComecaEmSim();
    void camposVaziosGuardamSoABarra();
    void cancelarNaoGuardaNada();
    void vinculacaoComNaoNaoTemAssinatura();
};

#endif
