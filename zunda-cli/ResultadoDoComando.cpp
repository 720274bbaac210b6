/*
 * Builds and prints the outcome of a subcommand. deUso and semResposta are shortcuts for failures
 * that carry only a reason. saidaPadrao renders either the text lines or one JSON object, and
 * imprime writes that to the chosen stream; in text mode only, it also adds the error line on
 * stderr.
 */
#include "ResultadoDoComando.h"

#include <QJsonDocument>

#include <cstdio>

ResultadoDoComando ResultadoDoComando::deUso(const QString &motivo)
{
    ResultadoDoComando resultado;
    resultado.saida = Uso;
    resultado.erro = motivo;
    return resultado;
}

ResultadoDoComando ResultadoDoComando::semResposta(const QString &motivo)
{
    ResultadoDoComando resultado;
    resultado.saida = SemResposta;
    resultado.erro = motivo;
    return resultado;
}

QString ResultadoDoComando::nomeDaSaida(int saida)
{
    // Any value outside the enum, not only 3, falls to the default name.
    switch (saida) {
    case Aceito: return QStringLiteral("aceito");
    case Recusado: return QStringLiteral("recusado");
    case Uso: return QStringLiteral("uso");
    case NaoGravado: return QStringLiteral("não gravado");
    default: return QStringLiteral("sem resposta");
    }
}

QByteArray ResultadoDoComando::saidaPadrao(const QString &comando, bool emJson) const
{
    if (!emJson) {
        QByteArray texto;
        for (const QString &linha : linhas)
            texto += linha.toUtf8() + '\n';
        return texto;
    }
    QJsonObject objeto = json;
    objeto.insert(QStringLiteral("comando"), comando);
    objeto.insert(QStringLiteral("saida"), saida);
    // A resultado already in the subcommand's own JSON is kept, while comando and saida always
    // overwrite keys of the same name.
    if (!objeto.contains(QStringLiteral("resultado")))
        objeto.insert(QStringLiteral("resultado"), nomeDaSaida(saida));
    if (!erro.isEmpty())
        objeto.insert(QStringLiteral("erro"), erro);
    // The compact form plus a newline keeps the whole object on a single line.
    return QJsonDocument(objeto).toJson(QJsonDocument::Compact) + '\n';
}

void ResultadoDoComando::imprime(const QString &comando, bool emJson) const
{
    FILE *const padrao = naSaidaDeErro ? stderr : stdout;
    const QByteArray texto = saidaPadrao(comando, emJson);
    std::fwrite(texto.constData(), 1, size_t(texto.size()), padrao);
    // In JSON mode the error is already inside the object, so it is not repeated on stderr.
    if (!emJson && !erro.isEmpty())
        std::fprintf(stderr, "zunda-cli: %s\n", erro.toUtf8().constData());
    std::fflush(padrao);
}
