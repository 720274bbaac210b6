/*
 * Controller for activation: it checks the request, saves the code, validates the CNPJ and sends
 * the activation to the driver. The outcome goes out through the IControl helpers.
 */
#include "ControleAtivacao.h"

#include "Cnpj.h"
#include "CodigoGuardado.h"
#include "ContextoSefaz.h"
#include "RegistroDeComponentes.h"

ControleAtivacao::ControleAtivacao()
    : IControl(QStringLiteral("..\\core-zunda\\Controle\\ControleAtivacao"))
{
}

void ControleAtivacao::executa(IC_param valores)
{
    IC_param resultados;
    // resultados is captured by reference, so whatever ativa fills in is what atendePedido works
    // with.
    atendePedido(resultados, [&] { ativa(valores, resultados); });
}

void ControleAtivacao::ativa(const IC_param &valores, IC_param &resultados)
{
    if (!exigeParametros(valores, {"codigo", "confCod", "CNPJ", "estado", "tipoCertif"}, resultados))
        return;
    if (!exigeCodigoValido(valores, resultados))
        return;
    const QString codigo = texto(valores, QStringLiteral("codigo"));
    const QString confirmacao = texto(valores, QStringLiteral("confCod"));

    // O código fica guardado seja qual for o desfecho da ativação.
    CodigoGuardado::grava(registroDeComponentes->obtemConfiguracao(), codigo, confirmacao);

    emit reportaAndamento(PASSO_AGUARDANDO_EQUIPAMENTO);
    // The session number is taken before the CNPJ check, so a rejected CNPJ still uses one up.
    const int sessao = contexto().proximaSessao();
    const QString cnpj = Cnpj::semPontuacao(texto(valores, QStringLiteral("CNPJ")));
    if (!Cnpj::valido(cnpj)) {
        encerraComFalha(resultados, ERRO_CNPJ_ESTABELECIMENTO);
        return;
    }
    const int uf = inteiroDaPrimeiraPalavra(texto(valores, QStringLiteral("estado")));
    const int subComando = inteiroDaPrimeiraPalavra(texto(valores, QStringLiteral("tipoCertif")));

    registra(1, QStringLiteral("Enviando solicitação."));
    // The UTF-8 temporaries live until the end of the full expression, which covers the driver
    // call.
    const QString resposta = QString::fromUtf8(contexto().driver().AtivarSAT(
        sessao, subComando, codigo.toUtf8().constData(), cnpj.toUtf8().constData(), uf));
    registra(1, QStringLiteral("Recebida resposta."));
    encerraComResposta(resultados, resposta);
}
