/*
 * Changes an activation or emergency code on the equipment with one driver call. troca checks the
 * parameters, validates the new code, sends the current and new codes with the option number, and
 * ends with the raw reply. A stored code is rewritten only after the equipment accepts the change.
 */
#include "ControleTrocaCod.h"

#include "CodigoGuardado.h"
#include "ContextoSefaz.h"
#include "IConfiguracao.h"
#include "LeitorDaResposta.h"
#include "RegistroDeComponentes.h"

ControleTrocaCod::ControleTrocaCod()
    : IControl(QStringLiteral("..\\core-zunda\\Controle\\ControleTrocaCod"))
{
}

void ControleTrocaCod::executa(IC_param valores)
{
    IC_param resultados;
    atendePedido(resultados, [&] { troca(valores, resultados); });
}

// Só o código novo passa pela validação; o atual vai ao equipamento como veio.
void ControleTrocaCod::troca(const IC_param &valores, IC_param &resultados)
{
    if (!exigeParametros(valores, {"tipoCodigo", "codigoAtual", "codigo", "confCod"}, resultados))
        return;
    if (!exigeCodigoValido(valores, resultados))
        return;
    // Reported only after both checks pass, so a request with missing or invalid parameters never
    // shows the waiting step.
    emit reportaAndamento(PASSO_AGUARDANDO_EQUIPAMENTO);
    const QString novo = texto(valores, QStringLiteral("codigo"));
    const QString confirmacao = texto(valores, QStringLiteral("confCod"));
    const QString atual = texto(valores, QStringLiteral("codigoAtual"));
    const int sessao = contexto().proximaSessao();
    const int opcao = inteiroDaPrimeiraPalavra(texto(valores, QStringLiteral("tipoCodigo")));

    registra(1, QStringLiteral("Enviando solicitação."));
    const QString resposta = QString::fromUtf8(
        contexto().driver().TrocarCodigoDeAtivacao(sessao, atual.toUtf8().constData(), opcao,
                                                   novo.toUtf8().constData(), confirmacao.toUtf8().constData()));
    registra(1, QStringLiteral("Recebida resposta."));
    // Aceita a troca, o código antigo não serve mais: o guardado, se houver, passa a ser o novo.
    IConfiguracao *ini = registroDeComponentes->obtemConfiguracao();
    // With no stored code nothing is written, so this control never creates one; a rejected change
    // leaves the stored code as it was.
    if (LeitorDaResposta(resposta).aceita() && CodigoGuardado::haCodigoGuardado(ini))
        CodigoGuardado::grava(ini, novo, confirmacao);
    encerraComResposta(resultados, resposta);
}
