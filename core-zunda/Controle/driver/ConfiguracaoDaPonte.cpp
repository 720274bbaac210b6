/*
 * Reads the bridge address and call timeout from the environment on every doAmbiente call. A
 * malformed SAT_BRIDGE leaves the port at 0, so valida() is false. A missing or bad SAT_TIMEOUT_MS
 * falls back to PrazoDaFuncao's default for the function code.
 */
#include "ConfiguracaoDaPonte.h"

#include "PrazoDaFuncao.h"

#include <QtGlobal>

#include <limits>

namespace {

const char *const enderecoPadrao = "127.0.0.1:9012";

// Só dígitos, sem sinal nem espaços; 0 quando não é um número assim ou passa do máximo.
qint64 numeroPositivo(const QByteArray &texto, qint64 maximo)
{
    // A limit of ten digits keeps toLongLong within qint64 (9999999999 fits); the maximum check
    // then rejects anything larger.
    if (texto.isEmpty() || texto.size() > 10)
        return 0;
    for (char c : texto) {
        if (c < '0' || c > '9')
            return 0;
    }
    const qint64 valor = texto.toLongLong();
    return valor <= maximo ? valor : 0;
}

} // namespace

ConfiguracaoDaPonte ConfiguracaoDaPonte::doAmbiente(const QByteArray &codigo)
{
    ConfiguracaoDaPonte configuracao;
    const QByteArray endereco = qgetenv("SAT_BRIDGE");
    const QByteArray texto = endereco.isEmpty() ? QByteArray(enderecoPadrao) : endereco;
    // Uses the last colon, so "[::1]:9012" splits at the port and not inside the IPv6 host.
    const int doisPontos = texto.lastIndexOf(':');
    QByteArray host = texto.left(doisPontos);
    // IPv6 vem entre colchetes: [::1]:9012.
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    // No colon (-1) or a leading one (":9012") gives port 0. "host:70000" and "host:0" also give
    // 0, which leaves the configuration invalid.
    const qint64 porta = doisPontos > 0 ? numeroPositivo(texto.mid(doisPontos + 1), 65535) : 0;
    if (!host.isEmpty() && porta > 0) {
        configuracao.m_host = host;
        configuracao.m_porta = quint16(porta);
    }
    const qint64 limite = numeroPositivo(qgetenv("SAT_TIMEOUT_MS"), std::numeric_limits<int>::max());
    configuracao.m_tempoLimiteMs = limite > 0 ? int(limite) : PrazoDaFuncao::padraoMs(codigo);
    return configuracao;
}
