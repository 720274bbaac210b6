/*
 * Builds the two fixed runtime profiles.
 */
#include "PerfilDeExecucao.h"

#include <limits>

PerfilDeExecucao PerfilDeExecucao::zunda(const QString &diretorioAplicacao)
{
    PerfilDeExecucao perfil;
    perfil.padraoArquivoLog = QStringLiteral("ZUNDA-%04d%02d%02d.log");
    perfil.menorNivelGravado = std::numeric_limits<int>::min(); // grava tudo, até níveis negativos
    perfil.nomeArquivoIni = QStringLiteral("ZUNDA.ini");
    // The directory is captured by value, so the function always returns the path given at
    // creation.
    perfil.diretorio = [diretorioAplicacao] { return diretorioAplicacao; };
    return perfil;
}

PerfilDeExecucao PerfilDeExecucao::zuraduvuduz(std::function<QString()> diretorioAplicacao)
{
    PerfilDeExecucao perfil;
    perfil.padraoArquivoLog = QStringLiteral("peltra-%04d%02d%02d.log");
    // Only levels 3 and above (ERRO, GRAV, FATL) produce lines.
    perfil.menorNivelGravado = 3;
    perfil.nomeArquivoIni = QStringLiteral("peltra.ini");
    // Here the directory comes from the caller's function and is resolved each time that function
    // is called.
    perfil.diretorio = std::move(diretorioAplicacao);
    return perfil;
}
