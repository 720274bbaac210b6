#include "PrazoDoComando.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

PrazoDoComando::PrazoDoComando(int segundos, const QByteArray &saidaAoEsgotar, int codigoAoEsgotar)
    : m_saida(saidaAoEsgotar)
    , m_codigo(codigoAoEsgotar)
    , m_vigia([this, segundos] { espera(segundos); })
{
}

PrazoDoComando::~PrazoDoComando()
{
    {
        const std::lock_guard<std::mutex> guarda(m_trava);
        m_encerrado = true;
    }
    m_fim.notify_all();
    m_vigia.join();
}

// Esgotado, a trava fica com a vigia até o fim do processo: o desfecho normal não sai junto.
void PrazoDoComando::espera(int segundos)
{
    std::unique_lock<std::mutex> trava(m_trava);
    if (m_fim.wait_for(trava, std::chrono::seconds(segundos), [this] { return m_encerrado; }))
        return;
    std::fwrite(m_saida.constData(), 1, size_t(m_saida.size()), stdout);
    std::fflush(stdout);
    std::_Exit(m_codigo);
}
