/*
 * Links the commercial application to the equipment. vincula requires the five parameters and a
 * valid code, checks both CNPJs after stripping punctuation, records the developer CNPJ in the
 * configuration, then calls AssociarAssinatura and ends with its reply.
 */
#include "ControleVinculacao.h"

#include "Cnpj.h"
#include "ContextoSefaz.h"
#include "IConfiguracao.h"
#include "RegistroDeComponentes.h"

ControleVinculacao::ControleVinculacao()
    : IControl(QStringLiteral("..\\core-zunda\\Controle\\ControleVinculacao"))
{
}

void ControleVinculacao::executa(IC_param valores)
{
    IC_param resultados;
    atendePedido(resultados, [&] { vincula(valores, resultados); });
}

void ControleVinculacao::vincula(const IC_param &valores, IC_param &resultados)
{
    if (!exigeParametros(valores, {"codigo", "confCod", "CNPJ", "cnpjDes", "assinaturaAC"}, resultados))
        return;
    if (!exigeCodigoValido(valores, resultados))
        return;
    const QString estabelecimento = Cnpj::semPontuacao(texto(valores, QStringLiteral("CNPJ")));
    const QString desenvolvedor = Cnpj::semPontuacao(texto(valores, QStringLiteral("cnpjDes")));
    // Each CNPJ has its own error code, and the establishment's is checked first.
    if (!Cnpj::valido(estabelecimento)) {
        encerraComFalha(resultados, ERRO_CNPJ_ESTABELECIMENTO);
        return;
    }
    if (!Cnpj::valido(desenvolvedor)) {
        encerraComFalha(resultados, ERRO_CNPJ_DESENVOLVEDOR);
        return;
    }
    // The developer CNPJ is stored as typed, punctuation included, and before the driver call, so
    // it stays stored even if the equipment refuses the link.
    registroDeComponentes->obtemConfiguracao()->atualizaParametroString(
        QStringLiteral("VINCULACAO"), QStringLiteral("CNPJ"), texto(valores, QStringLiteral("cnpjDes")));

    const QString codigo = texto(valores, QStringLiteral("codigo"));
    // Developer first, then establishment, both without punctuation.
    const QString parDeCnpjs = desenvolvedor + estabelecimento;
    const QString assinatura = texto(valores, QStringLiteral("assinaturaAC"));
    const int sessao = contexto().proximaSessao();
    const QString resposta = QString::fromUtf8(contexto().driver().AssociarAssinatura(
        sessao, codigo.toUtf8().constData(), parDeCnpjs.toUtf8().constData(), assinatura.toUtf8().constData()));
    encerraComResposta(resultados, resposta);
}
