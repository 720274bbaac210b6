/*
 * Asks systemd about the zuraduvuduz unit by running systemctl and journalctl, each given five
 * seconds, and fills an EstadoDoServico; without systemd every field keeps its default, so the
 * state is unknown and inactive.
 */
#include "EstadoDoServico.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const QString unidade = QStringLiteral("zuraduvuduz.service");
constexpr int esperaMs = 5000;

QString roda(const QString &programa, const QStringList &argumentos, bool *ok)
{
    QProcess processo;
    // ok only means the program ended normally within the wait, not that it exited with zero, so
    // systemctl is-active reporting "inactive" or "failed" still counts as an answer.
    processo.start(programa, argumentos);
    *ok = processo.waitForFinished(esperaMs) && processo.exitStatus() == QProcess::NormalExit;
    return QString::fromLocal8Bit(processo.readAllStandardOutput()).trimmed();
}

} // namespace

// Só com o systemd rodando; o diário pode não ser legível por quem roda o diagnóstico.
EstadoDoServico EstadoDoServico::consulta()
{
    EstadoDoServico servico;
    // This directory exists only when systemd is the running init; without it nothing is run at
    // all.
    if (!QFileInfo::exists(QStringLiteral("/run/systemd/system")))
        return servico;
    bool ok = false;
    servico.estado = roda(QStringLiteral("systemctl"), {QStringLiteral("is-active"), unidade}, &ok);
    servico.conhecido = ok && !servico.estado.isEmpty();
    servico.ativo = servico.estado == QLatin1String("active");
    // The last five journal messages of the unit at warning priority or worse, message text only,
    // with no pager and no hints.
    const QString erros = roda(QStringLiteral("journalctl"),
                               {QStringLiteral("-u"), unidade, QStringLiteral("-p"), QStringLiteral("warning"),
                                QStringLiteral("-n"), QStringLiteral("5"), QStringLiteral("--no-pager"),
                                QStringLiteral("-o"), QStringLiteral("cat"), QStringLiteral("-q")},
                               &ok);
    if (ok && !erros.isEmpty())
        servico.ultimosErros = erros.split(QLatin1Char('\n'));
    return servico;
}
