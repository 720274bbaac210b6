/*
 * Runs the whole chain as real processes for integration tests. The emulator starts first and
 * prints its port path. The service then starts against that link and must report READY=1 on the
 * systemd notify socket. SAT_BRIDGE then points this process's driver at the service, and
 * esperaAtender probes until a reply carries its own session. Emulator and service live in
 * unique_ptr members that the destructor releases, service before emulator. The frozen flag is
 * shared by congelaEmulador, derrubaEmulador, iniciaEmulador and the destructor.
 */
#include "CadeiaEmTeste.h"

#include "ContextoSefaz.h"
#include "DadosDeTeste.h"
#include "EscutaDoSystemd.h"
#include "LeituraDaResposta.h"
#include "PortaLivre.h"
#include "TempoLimiteDaBiblioteca.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <signal.h>

namespace {

// Bem mais que uma ida e volta normal (pouco mais de 100 ms), bem menos que o prazo da espera.
// Numa máquina ocupada a ida e volta pode passar disso: a cada sondagem sem resposta o limite
// dobra, até o maior.
constexpr int tempoLimiteDaSondagemMs = 1000;
constexpr int maiorTempoLimiteDaSondagemMs = 8000;
// Recusa de conexão volta na hora: sem esta pausa, a espera viraria um laço sem respiro.
constexpr int pausaDepoisDeRecusaMs = 50;

} // namespace

// The link path sits inside the temporary directory, and the service port is chosen once here, so
// a restarted service listens on the same port.
CadeiaEmTeste::CadeiaEmTeste()
    : m_link(m_dir.filePath(QStringLiteral("equipamento")))
    , m_portaDoServico(portaLivre())
{
}

CadeiaEmTeste::~CadeiaEmTeste()
{
    // A stopped process does not act on signals other than SIGKILL until it is continued, so a
    // frozen emulator is resumed before it is released.
    if (m_emulador && m_emuladorCongelado)
        ::kill(pid_t(m_emulador->processo().processId()), SIGCONT);
    m_servico.reset();
    m_emulador.reset();
}

DriverSefaz &CadeiaEmTeste::driver()
{
    return ContextoSefaz::instancia().driver();
}

QString CadeiaEmTeste::numeroDeSerie()
{
    return DadosDeTeste::numeroDeSerie();
}

QString CadeiaEmTeste::codigoDeEmergencia()
{
    return DadosDeTeste::codigoDeEmergencia();
}

QString CadeiaEmTeste::diretorioDoServico() const
{
    return m_dir.filePath(QStringLiteral("servico"));
}

QString CadeiaEmTeste::arquivoDeEstado(Modo modo) const
{
    return m_dir.filePath(modo == Modo::Mfe ? QStringLiteral("estado-mfe.json") : QStringLiteral("estado-sat.json"));
}

void CadeiaEmTeste::escreveConfiguracaoDoEmulador() const
{
    QSettings configuracao(m_dir.filePath(QStringLiteral("emulador.ini")), QSettings::IniFormat);
    configuracao.setValue(QStringLiteral("CodigoDeEmergencia"), codigoDeEmergencia());
    configuracao.setValue(QStringLiteral("NumeroDeSerie"), numeroDeSerie());
    configuracao.setValue(QStringLiteral("RetencaoDaRespostaDeVendaMs"), m_retencaoDaVendaMs);
}

bool CadeiaEmTeste::inicia(Modo modo)
{
    if (!iniciaEmulador(modo) || !iniciaServico())
        return false;
    // This is set only after both processes are up; the driver library in this process is pointed
    // at the service through this variable.
    qputenv("SAT_BRIDGE", "127.0.0.1:" + QByteArray::number(m_portaDoServico));
    return esperaAtender();
}

bool CadeiaEmTeste::iniciaServico()
{
    // The listener is created before the service so that its path goes into NOTIFY_SOCKET and the
    // READY=1 notice can be awaited.
    EscutaDoSystemd systemd;
    m_servico = std::make_unique<ProcessoDoProjeto>(QStringLiteral("zuraduvuduz"));
    m_servico->defineAmbiente(QStringLiteral("NOTIFY_SOCKET"), systemd.caminho());
    QDir().mkpath(diretorioDoServico());
    // The status port is a fresh free port on each start, while the TCP port stays the same.
    const bool iniciou = m_servico->inicia({"--tcp-port", QString::number(m_portaDoServico), "--status-port",
                                            QString::number(portaLivre()), "--serial-port", m_link, "--dir",
                                            diretorioDoServico()});
    return iniciou && systemd.esperaAviso("READY=1");
}

bool CadeiaEmTeste::iniciaEmulador(Modo modo)
{
    escreveConfiguracaoDoEmulador();
    m_emulador = std::make_unique<ProcessoDoProjeto>(QStringLiteral("emulador-sat"));
    // A newly started process is never stopped, so the flag is cleared whatever the previous one
    // was.
    m_emuladorCongelado = false;
    QStringList argumentos{"--state", arquivoDeEstado(modo), "--link", m_link, "--config",
                           m_dir.filePath(QStringLiteral("emulador.ini"))};
    if (modo == Modo::Mfe)
        argumentos << QStringLiteral("--mfe");
    // A primeira linha é o caminho da porta; o link já existe quando ela sai.
    return m_emulador->inicia(argumentos) && m_emulador->esperaLinha(QStringLiteral("/dev/")).startsWith('/');
}

bool CadeiaEmTeste::reiniciaEmulador(Modo modo)
{
    // A new emulator is started only when termina returns 0 for the old one; otherwise false is
    // returned at once.
    return m_emulador->termina() == 0 && iniciaEmulador(modo);
}

void CadeiaEmTeste::congelaEmulador()
{
    ::kill(pid_t(m_emulador->processo().processId()), SIGSTOP);
    m_emuladorCongelado = true;
}

void CadeiaEmTeste::derrubaEmulador()
{
    // The process is killed without notice and then waited on for up to 5 s. A dead process is no
    // longer stopped, so the flag is cleared.
    m_emulador->processo().kill();
    m_emulador->processo().waitForFinished(5000);
    m_emuladorCongelado = false;
}

int CadeiaEmTeste::paraServico()
{
    return m_servico->termina();
}

// Each probe gets a fresh session and a library timeout of limiteMs. A probe that used up its
// whole limit doubles it (1000, 2000, 4000, 8000 ms) and it then stays at 8000. A reply in under
// 50 ms, such as a refused connection, is followed by a 50 ms wait, so a loop against a dead port
// does not spin.
bool CadeiaEmTeste::esperaAtender(int prazoMs)
{
    const QDeadlineTimer prazo(prazoMs);
    int limiteMs = tempoLimiteDaSondagemMs;
    while (!prazo.hasExpired()) {
        // Sessions start at 990000 and only grow, so a late reply to an earlier probe cannot carry
        // the current session.
        const int sessao = m_sessaoDeSondagem++;
        const TempoLimiteDaBiblioteca limite(limiteMs);
        QElapsedTimer relogio;
        relogio.start();
        const QByteArray resposta(driver().ConsultarSAT(sessao));
        // Uma resposta atrasada de sondagem anterior pode chegar aqui: só vale a da própria sessão.
        if (resposta.startsWith((LeituraDaResposta::sessao(sessao) + QStringLiteral("|08000|")).toLatin1()))
            return true;
        if (relogio.elapsed() >= limiteMs)
            limiteMs = qMin(2 * limiteMs, maiorTempoLimiteDaSondagemMs);
        if (relogio.elapsed() < pausaDepoisDeRecusaMs)
            QTest::qWait(pausaDepoisDeRecusaMs);
    }
    return false;
}

// Collects the stderr of both processes and, for each service log, only its last 4000 bytes, so a
// failure message stays readable.
QString CadeiaEmTeste::diagnostico()
{
    QString texto;
    if (m_emulador)
        texto += QStringLiteral("emulador-sat: ") + m_emulador->saidaDeErro();
    if (m_servico)
        texto += QStringLiteral("\nzuraduvuduz: ") + m_servico->saidaDeErro();
    const QDir logs(diretorioDoServico());
    for (const QString &nome : logs.entryList({QStringLiteral("peltra-*.log")})) {
        QFile log(logs.filePath(nome));
        if (log.open(QIODevice::ReadOnly))
            texto += QStringLiteral("\n") + nome + QStringLiteral(":\n") + QString::fromUtf8(log.readAll().right(4000));
    }
    return texto;
}
