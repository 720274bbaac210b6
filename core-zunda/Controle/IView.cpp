#include "IView.h"

#include "IControl.h"
#include "ILogDebug.h"
#include "ITelaDeConsulta.h"
#include "RejeicoesDoEquipamento.h"
#include "RegistroDeComponentes.h"

#include <QRegularExpression>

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
        const QString orientacao = consulta::orientacaoDoPasso(passo);
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Erro de operação"),
                                    orientacao.isEmpty() ? texto : texto + QLatin1Char('\n') + orientacao);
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

// Resposta sem campos é o texto de falha do próprio driver. Só o código de sucesso da família tem a
// caixa de informação; qualquer outro, recusa ou equipamento ocupado, vem como aviso.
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
    if (!ehSucesso(campos.at(1))) {
        telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Operação não realizada"),
                                    textoDoResultado(campos));
        return;
    }
    const QString funcao = resultados.value(QStringLiteral("funcao")).toString();
    const bool venda = funcao == QLatin1String("EnviarDadosVenda") || funcao == QLatin1String("CancelarUltimaVenda");
    telaDoProcesso->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao,
                                venda ? QStringLiteral("Mensagem Sefaz") : QStringLiteral("Resultado"),
                                textoDoResultado(campos));
}

// Sucesso é xx000, e o 04006 da ativação com certificado ICP-Brasil (pedido de certificado criado).
bool IView::ehSucesso(const QString &codigo)
{
    static const QRegularExpression sucesso(QStringLiteral("^\\d\\d000$"));
    return sucesso.match(codigo).hasMatch() || codigo == QLatin1String("04006");
}

QString IView::codigoDeRetorno(const QStringList &campos)
{
    return campos.at(1).isEmpty() ? QStringLiteral("código de Erro vazio!") : campos.at(1);
}

// As respostas de vinculação, venda e cancelamento trazem no terceiro campo o código de rejeição
// (CCCC, quatro algarismos, "0000" sem rejeição) e a mensagem no quarto; as outras, a mensagem no terceiro.
QString IView::textoDoResultado(const QStringList &campos)
{
    static const QRegularExpression cccc(QStringLiteral("^\\d{4}$"));
    const bool comRejeicao = campos.size() >= 4 && cccc.match(campos.at(2)).hasMatch();
    const QString mensagem = campos.value(comRejeicao ? 3 : 2);
    QString texto = codigoDeRetorno(campos) + QLatin1String(" - ")
                    + (mensagem.isEmpty() ? QStringLiteral("Messagem Vazia!") : mensagem);
    if (comRejeicao && campos.at(2) != QLatin1String("0000")) {
        texto += QStringLiteral(" (rejeição %1)").arg(campos.at(2));
        const QString explicacao = RejeicoesDoEquipamento::explicacao(campos.at(2));
        if (!explicacao.isEmpty())
            texto += QLatin1Char('\n') + explicacao;
    }
    return texto;
}
