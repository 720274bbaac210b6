/*
 * Sends a request to a controller the way the screen does and turns what the controller reported
 * into the command's outcome. executa queues the call to the controller and runs a local event
 * loop until reportaFim arrives, collecting each progress step in m_passos meanwhile. responde
 * then asks falhou whether any collected step is a failure before reading the driver's answer.
 */
#include "PedidoAoControle.h"

#include "ConferenciaDoCodigo.h"
#include "IControl.h"
#include "LinhaDeAndamento.h"
#include "RespostaDoEquipamento.h"
#include "ResultadoDoComando.h"
#include "SondaDaPonte.h"

#include <QEventLoop>
#include <QMetaObject>

namespace {

// Falhas de conferência da entrada: nada chegou ao equipamento.
bool ehErroDeEntrada(int passo)
{
    switch (passo) {
    case ERRO_CODIGO_LONGO:
    case ERRO_CODIGO_DIFERENTE:
    case ERRO_CODIGO_CURTO:
    case ERRO_CNPJ_ESTABELECIMENTO:
    case ERRO_CNPJ_DESENVOLVEDOR:
    case ERRO_FORMATO_FIMAFIM:
        return true;
    default:
        return false;
    }
}

QString textoDoPasso(int passo)
{
    return consulta::textoDoPasso(passo).simplified();
}

} // namespace

PedidoAoControle::PedidoAoControle(IControl *controle, const QString &andamento)
    : m_controle(controle)
    , m_andamento(andamento)
{
    consulta::registraTipos(QStringLiteral("zunda-cli"));
}

PedidoAoControle::~PedidoAoControle()
{
    m_controle->deleteLater();
}

IC_param PedidoAoControle::executa(const IC_param &pedido)
{
    QEventLoop espera;
    IC_param resultados;
    // The connections are tied to contexto, so they are cut when it is destroyed, which happens
    // before espera and resultados, declared earlier, go away.
    QObject contexto;
    QObject::connect(m_controle, &IControl::reportaAndamento, &contexto,
                     [this](PASSOS_EXECUCAO passo) { m_passos << passo; });
    QObject::connect(m_controle, &IControl::reportaFim, &contexto, [&](IC_param fim) {
        resultados = fim;
        espera.quit();
    });
    const LinhaDeAndamento andamento(m_andamento);
    // The connections exist before the queued call is posted, and it is delivered through the
    // event loop, so reportaFim is not missed.
    QMetaObject::invokeMethod(m_controle, "executa", Qt::QueuedConnection, Q_ARG(IC_param, pedido));
    espera.exec();
    return resultados;
}

ResultadoDoComando PedidoAoControle::responde(const IC_param &pedido, const QStringList &campos,
                                             IC_param *resultados)
{
    const IC_param fim = executa(pedido);
    if (resultados)
        *resultados = fim;
    ResultadoDoComando resultado;
    if (falhou(&resultado))
        return resultado;
    return RespostaDoEquipamento(fim.value(QStringLiteral("valoresRetornados")).toString(), campos)
        .resultado();
}

bool PedidoAoControle::falhou(ResultadoDoComando *resultado) const
{
    // Steps are checked in the order reported and the first match decides: a format error followed
    // by a timeout gives a usage error.
    for (int passo : m_passos) {
        if (ehErroDeEntrada(passo)) {
            *resultado = ResultadoDoComando::deUso(textoDoPasso(passo));
            return true;
        }
        if (passo == ERRO_TEMPO_ESGOTADO) {
            *resultado = ResultadoDoComando::semResposta(SondaDaPonte::motivoDoSilencio());
            return true;
        }
        if (passo == ERRO_EXCECAO || passo == ERRO_PARAMETROS || passo == ERRO_FUNCAO_DESCONHECIDA) {
            *resultado = ResultadoDoComando::semResposta(textoDoPasso(passo));
            return true;
        }
    }
    return false;
}

bool PedidoAoControle::codigoValido(const QString &codigo, QString *motivo)
{
    PASSOS_EXECUCAO falha;
    // The same code goes as both arguments, and the step that failed becomes the reason.
    if (ConferenciaDoCodigo::confere(codigo, codigo, &falha))
        return true;
    *motivo = textoDoPasso(falha);
    return false;
}
