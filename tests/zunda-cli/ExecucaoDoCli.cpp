/*
 * Runs a program once as a child process, feeding stdin and collecting the exit code and both
 * outputs. It then reads values out of the JSON it printed.
 */
#include "ExecucaoDoCli.h"

#include <QJsonArray>

#include "ProcessoDoProjeto.h"

#include <QJsonDocument>
#include <QProcess>

namespace {

// Bem acima do tempo limite da biblioteca nos testes (30 s): a execução nunca fica pendurada.
constexpr int prazoMs = 120000;

} // namespace

ExecucaoDoCli ExecucaoDoCli::roda(const QStringList &argumentos, const QByteArray &entrada, const QString &programa,
                                  const QString &erroPara)
{
    QProcess processo;
    if (!erroPara.isEmpty())
        processo.setStandardErrorFile(erroPara, QIODevice::Append);
    processo.start(programa.isEmpty() ? ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli")) : programa,
                   argumentos);
    ExecucaoDoCli execucao;
    // When the start or the finish fails, the result keeps saida -1 and empty texts; a child still
    // running after the deadline is killed first.
    if (!processo.waitForStarted(prazoMs))
        return execucao;
    processo.write(entrada);
    processo.closeWriteChannel();
    if (!processo.waitForFinished(prazoMs)) {
        processo.kill();
        processo.waitForFinished();
        return execucao;
    }
    // A crash also gives -1, so -1 means there was no normal exit.
    execucao.saida = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    execucao.padrao = QString::fromUtf8(processo.readAllStandardOutput());
    execucao.erro = QString::fromUtf8(processo.readAllStandardError());
    return execucao;
}

QJsonObject ExecucaoDoCli::json() const
{
    return QJsonDocument::fromJson(padrao.toUtf8()).object();
}

QString ExecucaoDoCli::valorJson(const QString &caminho) const
{
    QJsonValue valor = json();
    for (const QString &parte : caminho.split(QLatin1Char('.')))
        valor = valor.isArray() ? valor.toArray().at(parte.toInt()) : valor.toObject().value(parte);
    // Numbers pass through toInt, so any fractional part is dropped.
    return valor.isDouble() ? QString::number(valor.toInt()) : valor.toString();
}
