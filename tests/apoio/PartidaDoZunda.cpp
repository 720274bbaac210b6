/*
 * Runs a private copy of the executable with ZUNDA_MEDE_PARTIDA set and derives launch timings
 * from its exit and the timestamp it prints.
 */
#include "PartidaDoZunda.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

const QByteArray marcaDoDesenho("primeiro desenho: ");

} // namespace

PartidaDoZunda::PartidaDoZunda(const QString &executavel)
    : m_executavel(m_dir.filePath(QStringLiteral("zunda")))
{
    m_copiado = QFile::copy(executavel, m_executavel);
}

bool PartidaDoZunda::parte()
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ZUNDA_MEDE_PARTIDA"), QStringLiteral("1"));
    processo.setProcessEnvironment(ambiente);
    processo.setWorkingDirectory(m_dir.path());
    QElapsedTimer relogio;
    relogio.start();
    processo.start(m_executavel, QStringList());
    const bool saiu = processo.waitForFinished(30000);
    m_ateASaidaMs = relogio.elapsed();
    m_saida = processo.readAllStandardOutput();
    if (!saiu || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0
        || !m_saida.startsWith(marcaDoDesenho))
        return false;
    // The printed value is the monotonic time of the first draw; subtracting the timer's start
    // reference gives the delay from launch, e.g. printed 5200 with start at 5000 gives 200 ms.
    m_ateODesenhoMs = m_saida.mid(marcaDoDesenho.size()).trimmed().toLongLong() - relogio.msecsSinceReference();
    return true;
}
