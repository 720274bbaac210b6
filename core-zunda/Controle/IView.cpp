/*
 * UI-side counterpart of a controller: the constructor wires its executa signal to the
 * controller's slot, and the controller's progress and end signals back to its own pure virtual
 * slots. The controller lives on the controllers' thread, so these signals cross threads. A
 * derived view calls iniciaConsulta to send a request and exibeAndamento from reportaAndamento. It
 * calls encerraConsulta from reportaFim. Screen effects go through one process-wide
 * ITelaDeConsulta; while none is installed, those calls are skipped and only logging happens.
 */
#include "IView.h"

#include "IControl.h"
#include "ILogDebug.h"
#include "ITelaDeConsulta.h"
#include "RejeicoesDoEquipamento.h"
#include "RegistroDeComponentes.h"

namespace {

ITelaDeConsulta *telaDoProcesso = nullptr;

} // namespace

IView::IView(IControl *controle)
    : QObject(nullptr)
{
    consulta::registraTipos(m_nome);
    // A failed connection aborts the process through qFatal rather than leaving a view that can
    // never get an answer.
    conecta(connect(this, &IView::executa, controle, &IControl::executa), "Falha conectando executa()");
    conecta(connect(controle, &IControl::reportaAndamento, this, &IView::reportaAndamento),
            "Falha conectando reportaAndamento()");
    conecta(connect(controle, &IControl::reportaFim, this, &IView::reportaFim), "Falha conectando reportaFim()");
}

void IView::conecta(bool conectou, const char *mensagemDeFalha)
{
    if (!conectou)
        qFatal("%s", mensagemDeFalha);
}

void IView::defineTela(ITelaDeConsulta *tela)
{
    // One pointer for the whole process, shared by every view and not owned by it.
    telaDoProcesso = tela;
}

void IView::registra(int nivel, const QString &mensagem)
{
    // Logs under m_nome, which the derived view sets.
    registroDeComponentes->obtemLog()->insereLog(nivel, m_nome, mensagem);
}

void IView::iniciaConsulta(const IC_param &pedido)
{
    registra(1, QStringLiteral("Enviando solicitação."));
    if (telaDoProcesso) {
        // The main window stays disabled until encerraConsulta re-enables it when the result
        // arrives.
        telaDoProcesso->habilitaJanelaPrincipal(false);
        telaDoProcesso->mostraCursorDeEspera();
    }
    // The receiver lives on the controllers' thread, so this returns without waiting for the
    // request to run.
    emit executa(pedido);
}

bool IView::exibeAndamento(PASSOS_EXECUCAO passo)
{
    // The waiting step puts the wait cursor back, since an earlier warning box leaves the normal
    // one.
    if (passo == PASSO_AGUARDANDO_EQUIPAMENTO && telaDoProcesso)
        telaDoProcesso->mostraCursorDeEspera();
    // Plain progress steps are neither logged nor shown.
    if (consulta::ehAndamento(passo))
        return true;

    const QString texto = consulta::textoDoPasso(passo);
    registra(1, texto);
    if (consulta::pedeCaixaDeAviso(passo) && telaDoProcesso) {
        const QString orientacao = consulta::orientacaoDoPasso(passo);
        // The guidance, when there is any, goes on a second line under the step text.
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Erro de operação"),
                                    orientacao.isEmpty() ? texto : texto + QLatin1Char('\n') + orientacao);
        telaDoProcesso->mostraCursorNormal();
    }
    return true;
}

void IView::encerraConsulta(const IC_param &resultados)
{
    // The window is re-enabled and the cursor restored before the result box, so the box is not
    // shown over a busy, disabled screen.
    if (telaDoProcesso)
        telaDoProcesso->habilitaJanelaPrincipal(true);
    qDebug("[IView] encerraConsulta()");
    if (telaDoProcesso)
        telaDoProcesso->mostraCursorNormal();
    mostraResultado(resultados);
}

// Resposta sem campos é o texto de falha do próprio driver. Só o código de sucesso da família tem a
// caixa de informação; qualquer outro, recusa ou equipamento ocupado, vem como aviso.
void IView::mostraResultado(const IC_param &resultados)
{
    const LeitorDaResposta lida = resposta(resultados);
    // No response text, or no screen installed, means no box at all.
    if (lida.texto().isEmpty() || !telaDoProcesso)
        return;

    // Driver text without fields, such as the load-failure message, gets a critical box instead of
    // a result.
    if (lida.textoDoDriver()) {
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaCritica, QStringLiteral("Falha de Sistema"), lida.texto());
        return;
    }
    if (!lida.aceita()) {
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Operação não realizada"),
                                    textoDoResultado(lida));
        return;
    }
    const QString funcao = resultados.value(QStringLiteral("funcao")).toString();
    // Only the two sale operations title the box "Mensagem Sefaz"; every other accepted result is
    // titled "Resultado".
    const bool venda = funcao == QLatin1String("EnviarDadosVenda") || funcao == QLatin1String("CancelarUltimaVenda");
    telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao,
                                venda ? QStringLiteral("Mensagem Sefaz") : QStringLiteral("Resultado"),
                                textoDoResultado(lida));
}

LeitorDaResposta IView::resposta(const IC_param &resultados)
{
    return LeitorDaResposta(resultados.value(QStringLiteral("valoresRetornados")).toString());
}

QString IView::textoDoResultado(const LeitorDaResposta &resposta)
{
    const QString codigo = resposta.codigo();
    const QString mensagem = resposta.mensagem();
    // Each empty part is replaced on its own: code "X" with an empty message gives "X - Messagem
    // Vazia!".
    QString texto = (codigo.isEmpty() ? QStringLiteral("código de Erro vazio!") : codigo) + QLatin1String(" - ")
                    + (mensagem.isEmpty() ? QStringLiteral("Messagem Vazia!") : mensagem);
    if (resposta.rejeitada()) {
        // Only a rejected response adds " (rejeição N)", a line break and the explanation for N.
        const QString rejeicao = resposta.codigoDeRejeicao();
        // A mensagem do equipamento fica como veio; a explicação vem na linha de baixo.
        texto += QStringLiteral(" (rejeição %1)\n").arg(rejeicao) + RejeicoesDoEquipamento::explicacao(rejeicao);
    }
    return texto;
}
