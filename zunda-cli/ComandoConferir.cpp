/*
 * Runs the local CF-e check, ConferenciaDoCFe::confere, in two ways. conferir is the standalone
 * subcommand and turns the findings into wrapped terminal lines, an exit status and JSON.
 * avisaAntesDeEnviar prints the same findings to stderr before a send and returns them for the
 * caller's JSON. Only the findings picked out by ConferenciaDoCFe::recusas affect the outcome; the
 * rest are reported but change nothing.
 */
#include "ComandoConferir.h"

#include "ConferenciaDoCFe.h"
#include "ExecucaoDoSubcomando.h"
#include "ResultadoDoComando.h"
#include "TabelaNoTerminal.h"

#include <QJsonObject>

#include <cstdio>

namespace {

// Each finding becomes one JSON object with its code, element, text, note and line, kept in the
// order of the list.
QJsonArray emJson(const QList<Achado> &achados)
{
    QJsonArray lista;
    for (const Achado &achado : achados)
        lista.append(QJsonObject{{QStringLiteral("codigo"), achado.codigo},
                                 {QStringLiteral("elemento"), achado.elemento},
                                 {QStringLiteral("texto"), achado.texto},
                                 {QStringLiteral("nota"), achado.nota},
                                 {QStringLiteral("linha"), achado.linha}});
    return lista;
}

} // namespace

ResultadoDoComando ComandoConferir::conferir(ExecucaoDoSubcomando &execucao)
{
    QByteArray documento;
    QString erro;
    if (!execucao.leArquivo(execucao.argumentos().value(0), &documento, &erro))
        return ResultadoDoComando::deUso(erro);
    const QList<Achado> achados = ConferenciaDoCFe::confere(documento);
    const int recusas = ConferenciaDoCFe::recusas(achados).size();
    ResultadoDoComando resultado;
    // Only refusals decide the exit status: findings that are not refusals still print and go to
    // JSON but leave the result Aceito.
    resultado.saida = recusas > 0 ? ResultadoDoComando::Recusado : ResultadoDoComando::Aceito;
    for (const Achado &achado : achados)
        resultado.linhas << TabelaNoTerminal::quebra(achado.descricao(), TabelaNoTerminal::largura);
    resultado.linhas << (recusas == 0 ? QStringLiteral("Nenhum achado: o equipamento ainda pode recusar pelo que só ele sabe.")
                                      : QStringLiteral("%1 achado(s).").arg(recusas));
    resultado.json.insert(QStringLiteral("achados"), emJson(achados));
    return resultado;
}

QJsonArray ComandoConferir::avisaAntesDeEnviar(const ExecucaoDoSubcomando &execucao, const QByteArray &documento)
{
    if (execucao.tem(QStringLiteral("sem-conferir")))
        return {};
    const QList<Achado> achados = ConferenciaDoCFe::confere(documento);
    for (const Achado &achado : achados)
        std::fprintf(stderr, "zunda-cli: aviso: %s\n", qUtf8Printable(achado.descricao()));
    if (!ConferenciaDoCFe::recusas(achados).isEmpty())
        std::fputs("zunda-cli: enviando assim mesmo: quem decide é o equipamento\n", stderr);
    // Flushed so the warnings reach stderr before whatever the send prints next.
    std::fflush(stderr);
    return emJson(achados);
}
