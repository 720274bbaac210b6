/*
 * Runs external tools and parses their output. roda starts a program, waits up to 120 s, and turns
 * a crash, a timeout or a failing exit into error text. daImagem splits zbarimg output into one
 * code per line. doPdf renders each PDF page to a grayscale PNG with pdftoppm and reads codes from
 * every page in name order. textoDoPdf returns pdftotext layout text.
 */
#include "LeituraDeCodigos.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

bool roda(const QString &programa, const QStringList &argumentos, QByteArray *saida, QString *erro)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit) {
        *erro = QStringLiteral("%1 não terminou: %2").arg(programa, processo.errorString());
        return false;
    }
    *saida = processo.readAllStandardOutput();
    // zbarimg sai com 4 quando não acha código nenhum: lista vazia, não erro.
    if (processo.exitCode() != 0 && !(programa == QLatin1String("zbarimg") && processo.exitCode() == 4)) {
        *erro = QStringLiteral("%1 saiu com %2: %3")
                    .arg(programa)
                    .arg(processo.exitCode())
                    .arg(QString::fromLocal8Bit(processo.readAllStandardError()));
        return false;
    }
    return true;
}

} // namespace

QStringList LeituraDeCodigos::daImagem(const QString &imagem, QString *erro)
{
    QByteArray saida;
    if (!roda(QStringLiteral("zbarimg"), {QStringLiteral("-q"), imagem}, &saida, erro))
        return {};
    return QString::fromUtf8(saida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList LeituraDeCodigos::doPdf(const QString &pdf, QString *erro)
{
    QTemporaryDir paginas;
    QByteArray saida;
    if (!roda(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
               paginas.filePath(QStringLiteral("pagina"))},
              &saida, erro))
        return {};
    QStringList codigos;
    const QFileInfoList imagens = QDir(paginas.path()).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    // With no pages, the error is set and the empty list is returned.
    if (imagens.isEmpty())
        *erro = QStringLiteral("pdftoppm não gerou páginas de %1").arg(pdf);
    for (const QFileInfo &imagem : imagens) {
        codigos += daImagem(imagem.filePath(), erro);
        // Stops at the first page whose read fails. It relies on *erro being empty on entry, since
        // any earlier text would end the loop after the first page.
        if (!erro->isEmpty())
            return {};
    }
    return codigos;
}

QString LeituraDeCodigos::textoDoPdf(const QString &pdf, QString *erro)
{
    QByteArray saida;
    if (!roda(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &saida, erro))
        return {};
    return QString::fromUtf8(saida);
}
