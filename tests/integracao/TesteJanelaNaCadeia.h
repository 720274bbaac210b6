#ifndef TESTEJANELANACADEIA_H
#define TESTEJANELANACADEIA_H

#include "CadeiaEmTeste.h"

#include <QObject>

class JanelaNaCadeia;
class LogDeTeste;

// A janela principal de verdade, clicada como um instalador clica, contra a cadeia inteira:
// o primeiro dia de um equipamento novo, do SAT de São Paulo e do MF-e do Ceará. Confere o que
// aparece ao usuário (caixas, tabelas, arquivos gravados) e o que o equipamento guardou.
class TesteJanelaNaCadeia : public QObject
{
    Q_OBJECT
public:
    explicit TesteJanelaNaCadeia(LogDeTeste &log);

private slots:
    void primeiroDia_data();
    void primeiroDia();
    void semServicoAvisaNaHora();
    void redeConferidaAntesDeEnviar_data();
    void redeConferidaAntesDeEnviar();
    void cancelamentoPeloDialogo();
    void codigoRecusadoNaoVolta();
    void codigoTrocadoPelaLinhaDeComando();
    void cnpjDoConsumidorAvisadoEExplicado();

private:
    LogDeTeste &m_log;
};

#endif
