#ifndef CONFIGURACAODAPONTE_H
#define CONFIGURACAODAPONTE_H

#include <QByteArray>

// Endereço da ponte e tempo limite das chamadas, lidos do ambiente a cada chamada:
// SAT_BRIDGE (host:porta, padrão 127.0.0.1:9012) e SAT_TIMEOUT_MS. Sem SAT_TIMEOUT_MS, o limite é
// o da função (PrazoDaFuncao): 60 s, e mais para as que fazem o equipamento falar com a SEFAZ ou
// mandar muito (ativação, vinculação, certificado, atualização, teste fim a fim e configuração de
// rede: 10 min; extração de logs: 30 min).
class ConfiguracaoDaPonte
{
public:
    static ConfiguracaoDaPonte doAmbiente(const QByteArray &codigo);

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
