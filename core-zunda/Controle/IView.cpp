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

// Resposta sem campos é o texto de falha do próprio driver; a de venda mostra também a rejeição.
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
    const QString funcao = resultados.value(QStringLiteral("funcao")).toString();
    if (funcao == QLatin1String("EnviarDadosVenda") || funcao == QLatin1String("CancelarUltimaVenda"))
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao, QStringLiteral("Mensagem Sefaz"),
                                    textoDaVenda(campos));
    else
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao, QStringLiteral("Resultado"),
                                    textoDoResultado(campos));
}

QString IView::codigoDeRetorno(const QStringList &campos)
{
    return campos.at(1).isEmpty() ? QStringLiteral("código de Erro vazio!") : campos.at(1);
}

// O código de rejeição (campo 3) só aparece com o erro de validação 06010.
QString IView::textoDaVenda(const QStringList &campos)
{
    const QString codigo = codigoDeRetorno(campos);
    QString texto = codigo;
    if (!campos.value(2).isEmpty() && codigo == QLatin1String("06010"))
        texto += QLatin1String(" - ") + campos.value(2);
    if (!campos.value(3).isEmpty())
        texto += QLatin1String(" - ") + campos.value(3);
    return texto;
}

QString IView::textoDoResultado(const QStringList &campos)
{
    const QString mensagem = campos.value(2).isEmpty() ? QStringLiteral("Messagem Vazia!") : campos.value(2);
    return codigoDeRetorno(campos) + QLatin1String(" - ") + mensagem;
}
