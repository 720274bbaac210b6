#ifndef CONFIGURACAODAPONTE_H
#define CONFIGURACAODAPONTE_H

#include <QByteArray>

// Endereço da ponte e tempo limite das chamadas, lidos do ambiente a cada chamada:
// SAT_BRIDGE (host:porta, padrão 127.0.0.1:9012) e SAT_TIMEOUT_MS (padrão 60000).
class ConfiguracaoDaPonte
{
public:
    static ConfiguracaoDaPonte doAmbiente();

    // Falso quando SAT_BRIDGE não tem a forma host:porta; a chamada então não sai.
    bool valida() const { return m_porta != 0; }
    const QByteArray &host() const { return m_host; }
    quint16 porta() const { return m_porta; }
    int tempoLimiteMs() const { return m_tempoLimiteMs; }

private:
    QByteArray m_host;
    quint16 m_porta = 0;
    int m_tempoLimiteMs = 0;
};

#endif
