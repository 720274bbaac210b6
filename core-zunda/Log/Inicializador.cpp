/*
 * Builds the process-wide components once. The first call to instancia creates the registry,
 * publishes it in the global pointer, then creates the logger and the ini reader from the chosen
 * profile and applies the configured log retention. definePerfil has effect only if it is called
 * before that first call.
 */
#include "Inicializador.h"

#include "Configuracao.h"
#include "LogDebug.h"
#include "RegistroDeComponentes.h"

#include <QCoreApplication>

namespace {

constexpr int diasDeLogGuardados = 30;

PerfilDeExecucao &perfilDoProcesso()
{
    static PerfilDeExecucao perfil;
    return perfil;
}

} // namespace

void Inicializador::definePerfil(const PerfilDeExecucao &perfil)
{
    perfilDoProcesso() = perfil;
}

Inicializador &Inicializador::instancia()
{
    // Sem perfil definido, vale o do Zunda no diretório do executável.
    static Inicializador unico(perfilDoProcesso().diretorio
                                   ? perfilDoProcesso()
                                   : PerfilDeExecucao::zunda(QCoreApplication::applicationDirPath()));
    return unico;
}

// Componentes de vida igual à do processo: nunca são destruídos.
Inicializador::Inicializador(const PerfilDeExecucao &perfil)
    : m_registro(new RegistroDeComponentes)
{
    registroDeComponentes = m_registro;
    m_log = new LogDebug(perfil);
    m_registro->registraLog(m_log);
    m_configuracao = new Configuracao(perfil);
    m_registro->registraConfiguracao(m_configuracao);
    // Retention is applied only after both objects exist because it is read from the ini, with 30
    // passed in as the default.
    m_log->defineDiasGuardados(
        m_configuracao->obtemParametroInt(QStringLiteral("LOG"), QStringLiteral("DiasGuardados"), diasDeLogGuardados));
}
