/*
 * Maps a function code to a timeout class and each class to milliseconds. ExtrairLogs is Extracao,
 * the seven listed codes are ComASefaz, and every other code is Comum.
 */
#include "PrazoDaFuncao.h"

namespace {

constexpr int minutoMs = 60 * 1000;

} // namespace

PrazoDaFuncao::Classe PrazoDaFuncao::classe(const QByteArray &codigo)
{
    // Matching is exact and case-sensitive, so unknown or empty codes fall through to Comum.
    if (codigo == "ExtrairLogs")
        return Extracao;
    static const QByteArray comASefaz[] = {"AtivarSAT",
                                           "AssociarAssinatura",
                                           "ComunicarCertificadoICPBRASIL",
                                           "AtualizarSoftwareSAT",
                                           "TesteFimAFim",
                                           "ConfigurarInterfaceDeRede",
                                           "ConfigurarInterfaceDeRedeMFE"};
    for (const QByteArray &lenta : comASefaz) {
        if (codigo == lenta)
            return ComASefaz;
    }
    return Comum;
}

int PrazoDaFuncao::padraoMs(Classe classe)
{
    switch (classe) {
    case ComASefaz:
        // Ten minutes, 600 000 ms.
        return 10 * minutoMs;
    case Extracao:
        // Thirty minutes, 1 800 000 ms.
        return 30 * minutoMs;
    case Comum:
        break;
    }
    // Comum gets one minute, 60 000 ms.
    return minutoMs;
}
