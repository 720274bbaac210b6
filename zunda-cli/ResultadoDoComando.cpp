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
    switch (saida) {
    case Aceito: return QStringLiteral("aceito");
    case Recusado: return QStringLiteral("recusado");
    case Uso: return QStringLiteral("uso");
    case NaoGravado: return QStringLiteral("não gravado");
    default: return QStringLiteral("sem resposta");
    }
}

void ResultadoDoComando::imprime(const QString &comando, bool emJson) const
{
    FILE *const padrao = naSaidaDeErro ? stderr : stdout;
    if (emJson) {
        QJsonObject objeto = json;
        objeto.insert(QStringLiteral("comando"), comando);
        objeto.insert(QStringLiteral("saida"), saida);
        if (!objeto.contains(QStringLiteral("resultado")))
            objeto.insert(QStringLiteral("resultado"), nomeDaSaida(saida));
        if (!erro.isEmpty())
            objeto.insert(QStringLiteral("erro"), erro);
        std::fputs(QJsonDocument(objeto).toJson(QJsonDocument::Compact).constData(), padrao);
        std::fputs("\n", padrao);
    } else {
        for (const QString &linha : linhas) {
            std::fputs(linha.toUtf8().constData(), padrao);
            std::fputs("\n", padrao);
        }
        if (!erro.isEmpty())
            std::fprintf(stderr, "zunda-cli: %s\n", erro.toUtf8().constData());
    }
    std::fflush(padrao);
}
