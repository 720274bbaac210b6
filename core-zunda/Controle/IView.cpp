#include "IView.h"

#include "IControl.h"
#include "ILogDebug.h"
#include "ITelaDeConsulta.h"
#include "RegistroDeComponentes.h"

namespace {

ITelaDeConsulta *telaDoProcesso = nullptr;

} // namespace

IView::IView(IControl *controle)
    : QObject(nullptr)
{
    consulta::registraTipos(m_nome);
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
    telaDoProcesso = tela;
}

void IView::registra(int nivel, const QString &mensagem)
{
    registroDeComponentes->obtemLog()->insereLog(nivel, m_nome, mensagem);
}

void IView::iniciaConsulta(const IC_param &pedido)
{
    registra(1, QStringLiteral("Enviando solicitação."));
    if (telaDoProcesso) {
        telaDoProcesso->habilitaJanelaPrincipal(false);
        telaDoProcesso->mostraCursorDeEspera();
    }
    emit executa(pedido);
}

bool IView::exibeAndamento(PASSOS_EXECUCAO passo)
{
    if (passo == PASSO_AGUARDANDO_EQUIPAMENTO && telaDoProcesso)
        telaDoProcesso->mostraCursorDeEspera();
    if (consulta::ehAndamento(passo))
        return true;

    const QString texto = consulta::textoDoPasso(passo);
    registra(1, texto);
    if (consulta::pedeCaixaDeAviso(passo) && telaDoProcesso) {
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Erro de operação"), texto);
        telaDoProcesso->mostraCursorNormal();
    }
    return true;
}

void IView::encerraConsulta(const IC_param &resultados)
{
    if (telaDoProcesso)
        telaDoProcesso->habilitaJanelaPrincipal(true);
    qDebug("[IView] encerraConsulta()");
    if (telaDoProcesso)
        telaDoProcesso->mostraCursorNormal();
    mostraResultado(resultados);
}

void IView::mostraResultado(const IC_param &resultados)
{
    const QString resposta = resultados.value(QStringLiteral("valoresRetornados")).toString();
    if (resposta.isEmpty() || !telaDoProcesso)
        return;

    const QStringList campos = resposta.split(QLatin1Char('|'));
    if (campos.size() < 2) {
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaCritica, QStringLiteral("Falha de Sistema"), campos.at(0));
        return;
    }
    const QString codigo = campos.at(1).isEmpty() ? QStringLiteral("código de Erro vazio!") : campos.at(1);
    const QString campo3 = campos.value(2);
    const QString funcao = resultados.value(QStringLiteral("funcao")).toString();
    if (funcao == QLatin1String("EnviarDadosVenda") || funcao == QLatin1String("CancelarUltimaVenda")) {
        QString texto = codigo;
        if (!campo3.isEmpty() && codigo == QLatin1String("06010"))
            texto += QLatin1String(" - ") + campo3;
        if (!campos.value(3).isEmpty())
            texto += QLatin1String(" - ") + campos.value(3);
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao, QStringLiteral("Mensagem Sefaz"), texto);
        return;
    }
    const QString mensagem = campo3.isEmpty() ? QStringLiteral("Messagem Vazia!") : campo3;
    telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao, QStringLiteral("Resultado"),
                                codigo + QLatin1String(" - ") + mensagem);
}
