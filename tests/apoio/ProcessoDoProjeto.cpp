/*
 * Runs one of the project's programs from the test binary's directory as a child bound to the
 * test's life, accumulating its stdout and stderr and waiting for lines that contain a text. The
 * environment is copied at construction and applied at each inicia, so defineAmbiente must come
 * first; the destructor calls termina.
 */
#include "ProcessoDoProjeto.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// O filho morre junto com o processo do teste: nenhum serviço ou emulador fica para trás
// quando o teste cai ou é morto pelo CTest.
class ProcessoFilho : public QProcess
{
protected:
    // Runs in the child between fork and exec; m_pai was set in the parent, so a different getppid
    // means the child was already reparented.
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // O teste pode ter morrido antes do pedido acima valer.
        if (::getppid() != m_pai)
            ::_exit(1);
    }

private:
    const pid_t m_pai = ::getpid();
};

} // namespace

ProcessoDoProjeto::ProcessoDoProjeto(const QString &programa)
    : m_programa(caminhoDe(programa))
    , m_processo(std::make_unique<ProcessoFilho>())
    , m_ambiente(QProcessEnvironment::systemEnvironment())
{
}

ProcessoDoProjeto::~ProcessoDoProjeto()
{
    termina(3000);
}

QString ProcessoDoProjeto::caminhoDe(const QString &programa)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + programa;
}

void ProcessoDoProjeto::defineAmbiente(const QString &nome, const QString &valor)
{
    m_ambiente.insert(nome, valor);
}

bool ProcessoDoProjeto::inicia(const QStringList &argumentos, int prazoMs)
{
    m_processo->setProcessEnvironment(m_ambiente);
    m_processo->start(m_programa, argumentos);
    return m_processo->waitForStarted(prazoMs);
}

void ProcessoDoProjeto::juntaSaida()
{
    m_saida += m_processo->readAllStandardOutput();
    m_erro += m_processo->readAllStandardError();
}

QString ProcessoDoProjeto::esperaLinha(const QString &trecho, int prazoMs)
{
    return esperaEm(m_saida, &m_linhasLidas, trecho, prazoMs);
}

QString ProcessoDoProjeto::esperaLinhaDeErro(const QString &trecho, int prazoMs)
{
    return esperaEm(m_erro, &m_linhasDeErroLidas, trecho, prazoMs);
}

// linhasLidas counts the lines already consumed, so each match moves past its line and repeated
// waits for the same text return successive lines.
QString ProcessoDoProjeto::esperaEm(const QByteArray &saida, int *linhasLidas, const QString &trecho, int prazoMs)
{
    QDeadlineTimer prazo(prazoMs);
    for (;;) {
        juntaSaida();
        // The whole accumulated buffer is decoded again on each pass.
        const QStringList linhas = QString::fromUtf8(saida).split(QLatin1Char('\n'));
        // A última parte pode ser uma linha ainda incompleta.
        for (int i = *linhasLidas; i < linhas.size() - 1; ++i) {
            if (linhas.at(i).contains(trecho)) {
                *linhasLidas = i + 1;
                return linhas.at(i);
            }
        }
        // Checked after scanning, so lines written just before exit are still found.
        if (prazo.hasExpired() || m_processo->state() == QProcess::NotRunning)
            return QString();
        // Wakes at least every 200 ms to check the deadline and the process state again.
        m_processo->waitForReadyRead(int(qMin<qint64>(prazo.remainingTime(), 200)));
    }
}

QString ProcessoDoProjeto::saidaPadrao()
{
    juntaSaida();
    return QString::fromUtf8(m_saida);
}

QString ProcessoDoProjeto::saidaDeErro()
{
    juntaSaida();
    return QString::fromUtf8(m_erro);
}

int ProcessoDoProjeto::termina(int prazoMs)
{
    // Already stopped: -1 after a crash, otherwise its exit code.
    if (m_processo->state() == QProcess::NotRunning)
        return m_processo->exitStatus() == QProcess::NormalExit ? m_processo->exitCode() : -1;
    m_processo->terminate();
    if (!m_processo->waitForFinished(prazoMs)) {
        m_processo->kill();
        m_processo->waitForFinished(3000);
        return -1;
    }
    juntaSaida();
    return m_processo->exitStatus() == QProcess::NormalExit ? m_processo->exitCode() : -1;
}
