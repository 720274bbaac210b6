/*
 * Dispatches each request, by the name in "funcao", to one equipment operation. executa clears the
 * shared results and hands atende to atendePedido; atende stores the request in m_pedido, derives
 * the flags in verificaCondicoes, then calls the matching member through a table of names. Each
 * operation calls the driver through chamaDriver, which leaves the reply in m_resposta, and either
 * returns true so atende ends with that reply, or ends the request itself and returns false. Sale
 * and cancellation take a state snapshot first; when the driver gives no reply, they ask the
 * equipment for the lost session's reply through RecuperacaoDaResposta, which paraDeEsperar can
 * stop from another thread.
 */
#include "ControleFuncoes.h"

#include "Codificacao.h"
#include "CodigoPadrao.h"
#include "ContextoSefaz.h"
#include "GravacaoNoDestino.h"
#include "InterpretadorDeEstado.h"
#include "InterpretadorDeLog.h"
#include "LeitorDaResposta.h"
#include "RecuperacaoDaResposta.h"

#include <QHash>

namespace {

// The reply's code is compared with this value in extraiLog, and only a match leads to saving and
// decoding the attachment.
const int extracaoCompleta = 15000;
// File name handed to GravacaoNoDestino::grava for the extracted log, which is written still
// base64-encoded.
const QString arquivoDoLogExtraido = QStringLiteral("LogSat.log");

} // namespace

ControleFuncoes::ControleFuncoes()
    : IControl(QStringLiteral("..\\core-zunda\\Controle\\ControleFuncoes"))
{
}

void ControleFuncoes::paraDeEsperar()
{
    // Only sets the atomic flag, which the stop predicate in recuperaSemResposta reads; a call
    // made while no recovery runs is undone when the next recovery clears the flag.
    m_desistiu = true;
}

void ControleFuncoes::executa(IC_param valores)
{
    // The results are a member rather than a local because the operations fill them before atende
    // ends the request; clearing them here keeps keys from the previous request out.
    m_resultados.clear();
    atendePedido(m_resultados, [&] { atende(valores); });
}

void ControleFuncoes::atende(const IC_param &valores)
{
    // Built once; a name missing from the table yields a null member pointer from value(), which
    // the check below turns into ERRO_FUNCAO_DESCONHECIDA.
    static const QHash<QString, Funcao> funcoes = {
        {"ConsultaMFE", &ControleFuncoes::consultaEquipamento},
        {"EstadoOperacional", &ControleFuncoes::consultaEstadoOperacional},
        {"EnviarDadosVenda", &ControleFuncoes::enviaVenda},
        {"CancelarUltimaVenda", &ControleFuncoes::cancelaUltimaVenda},
        {"ConsultarSessao", &ControleFuncoes::consultaSessao},
        {"Reiniciar", &ControleFuncoes::reinicia},
        {"BloquearMFE", &ControleFuncoes::bloqueia},
        {"DesbloquearMFE", &ControleFuncoes::desbloqueia},
        {"Atualizar", &ControleFuncoes::atualiza},
        {"Log", &ControleFuncoes::extraiLog},
    };

    m_resposta.clear();
    // The request is kept before verificaCondicoes and the operations run, because they all read
    // m_pedido rather than the argument.
    m_pedido = valores;
    verificaCondicoes();
    if (!m_temFuncao) {
        encerraSemCondicoes();
        return;
    }
    emit reportaAndamento(PASSO_AGUARDANDO_EQUIPAMENTO);
    registra(1, QStringLiteral("Enviando solicitação."));
    const QString nome = texto(m_pedido, QStringLiteral("funcao"));
    // Stored before dispatch so the name appears in the result even when the function is unknown
    // or fails.
    m_resultados.insert(QStringLiteral("funcao"), nome);

    const Funcao funcao = funcoes.value(nome);
    if (!funcao) {
        encerraComFalha(m_resultados, ERRO_FUNCAO_DESCONHECIDA);
        return;
    }
    // False means the operation already ended the request with a failure, so nothing more is done
    // here.
    if (!(this->*funcao)())
        return;
    registra(1, QStringLiteral("Recebida resposta."));
    encerraComResposta(m_resultados, m_resposta);
}

// Nada aqui interrompe o pedido: cada função decide o que precisa.
void ControleFuncoes::verificaCondicoes()
{
    m_temFuncao = verificaParametro(m_pedido, QStringLiteral("funcao"), true);
    // Reset on every request so a code validated for an earlier request does not carry over.
    m_codigoValido = false;
    if (verificaParametro(m_pedido, QStringLiteral("codigo"), false)
        && verificaParametro(m_pedido, QStringLiteral("confCod"), false)) {
        // O estado operacional aceita o código vazio: usa o código padrão, sem aviso.
        const bool estadoSemCodigo = texto(m_pedido, QStringLiteral("codigo")).isEmpty()
                                     && texto(m_pedido, QStringLiteral("funcao")) == QLatin1String("EstadoOperacional");
        // Example: funcao "EstadoOperacional" with an empty "codigo" skips validation and leaves
        // m_codigoValido false, so the default code is used later; an empty code for any other
        // function still goes through validaCodigoAtivacao.
        if (!estadoSemCodigo)
            m_codigoValido = validaCodigoAtivacao(texto(m_pedido, QStringLiteral("codigo")),
                                                  texto(m_pedido, QStringLiteral("confCod")));
    }
    // These flags only record presence; extraiLog is the one that demands decodBase64.
    m_temDecodBase64 = verificaParametro(m_pedido, QStringLiteral("decodBase64"), true);
    m_temEstado = verificaParametro(m_pedido, QStringLiteral("estado"), true);
}

bool ControleFuncoes::encerraSemCondicoes()
{
    // Always returns false, so an operation can return this directly and atende stops there.
    encerraComFalha(m_resultados, ERRO_PARAMETROS);
    return false;
}

void ControleFuncoes::chamaDriver(const char *resposta)
{
    // A driver call that returns nothing leaves m_resposta empty, which is how recuperaSemResposta
    // detects a lost reply.
    m_resposta = QString::fromUtf8(resposta);
}

bool ControleFuncoes::consultaEquipamento()
{
    // Needs no code; like every driver call here, it draws a fresh session number from the
    // context.
    chamaDriver(contexto().driver().ConsultarSAT(contexto().proximaSessao()));
    return true;
}

bool ControleFuncoes::consultaEstadoOperacional()
{
    // A validated code is sent as typed; otherwise, including the empty-code case allowed in
    // verificaCondicoes, the module's default code is sent.
    const QByteArray codigo = (m_codigoValido ? texto(m_pedido, QStringLiteral("codigo")) : codigoPadraoDoModulo()).toUtf8();
    const int uf = m_pedido.value(QStringLiteral("estado")).toInt();
    const int sessao = contexto().proximaSessao();
    DriverSefaz &driver = contexto().driver();
    // A state number equal to ChamadasDoDriver::ufDoMfe selects the MF-e variant; any other value
    // selects the SAT call.
    chamaDriver(uf == ChamadasDoDriver::ufDoMfe ? driver.ConsultarStatusOperacionalMFE(sessao, codigo.constData())
                              : driver.ConsultarStatusOperacional(sessao, codigo.constData()));
    // The summary and the parsed table both come from the same raw reply, which atende still
    // returns as the response.
    m_resultados.insert(QStringLiteral("nomeParseRetorno"), InterpretadorDeEstado::resumoEstado(m_resposta));
    m_resultados.insert(QStringLiteral("tabela"), InterpretadorDeEstado::interpretaEstado(m_resposta));
    return true;
}

// A venda e o cancelamento vão com o código como veio, válido ou não.
bool ControleFuncoes::enviaVenda()
{
    const QByteArray codigo = texto(m_pedido, QStringLiteral("codigo")).toUtf8();
    const QByteArray venda = texto(m_pedido, QStringLiteral("conteudoXml")).toUtf8();
    // O estado antes da sessão da venda: o número sorteado por último é o dela.
    const QString estadoAntes = estadoAtual(codigo);
    const int sessao = contexto().proximaSessao();
    // Emitted before the driver call so the session number is known even if the call never
    // returns.
    emit enviandoNaSessao(sessao);
    chamaDriver(contexto().driver().EnviarDadosVenda(sessao, codigo.constData(), venda.constData()));
    // The sent XML is handed to the recovery; the cancellation hands it an empty string instead.
    return recuperaSemResposta(sessao, LeitorDaResposta::familiaDaVenda(), estadoAntes, QString::fromUtf8(venda));
}

bool ControleFuncoes::cancelaUltimaVenda()
{
    const QByteArray codigo = texto(m_pedido, QStringLiteral("codigo")).toUtf8();
    const QByteArray cancelamento = texto(m_pedido, QStringLiteral("conteudoXml")).toUtf8();
    // The key of the sale to cancel travels separately from the cancellation XML.
    const QByteArray chave = texto(m_pedido, QStringLiteral("chaveCFe")).toUtf8();
    const QString estadoAntes = estadoAtual(codigo);
    const int sessao = contexto().proximaSessao();
    emit enviandoNaSessao(sessao);
    chamaDriver(contexto().driver().CancelarUltimaVenda(sessao, codigo.constData(), chave.constData(),
                                                        cancelamento.constData()));
    return recuperaSemResposta(sessao, LeitorDaResposta::familiaDoCancelamento(), estadoAntes, QString());
}

// A resposta guardada de uma sessão anterior ("sessaoConsultada"), pedida numa sessão nova: a de
// uma venda que ficou sem desfecho traz o CF-e.
bool ControleFuncoes::consultaSessao()
{
    bool numero = false;
    const int consultada = m_pedido.value(QStringLiteral("sessaoConsultada")).toInt(&numero);
    // Example: a "sessaoConsultada" of "abc", "0" or "-3" ends the request with ERRO_PARAMETROS
    // before any driver call.
    if (!numero || consultada <= 0)
        return encerraSemCondicoes();
    const QByteArray codigo = texto(m_pedido, QStringLiteral("codigo")).toUtf8();
    // Stored so the result says which session was queried, since the reply itself comes from a new
    // session.
    m_resultados.insert(QStringLiteral("sessaoConsultada"), consultada);
    chamaDriver(contexto().driver().ConsultarNumeroSessao(contexto().proximaSessao(), codigo.constData(), consultada));
    return true;
}

// Sem resposta, o CF-e pode ter sido emitido mesmo assim: a resposta é pedida ao equipamento pela
// sessão, e só ela ou o "Sessão não existe" decidem. Enviar de novo às cegas emitiria dois CF-e.
// Recuperada, a resposta segue como se tivesse vindo na hora; senão o pedido termina aqui.
bool ControleFuncoes::recuperaSemResposta(int sessao, const QString &familia, const QString &estadoAntes,
                                          const QString &venda)
{
    // Any non-empty reply, even an error, counts as answered and is returned untouched.
    if (!m_resposta.isEmpty())
        return true;
    const QByteArray codigo = texto(m_pedido, QStringLiteral("codigo")).toUtf8();
    registra(2, QStringLiteral("Sem resposta da sessão %1; consultando a sessão no equipamento.").arg(sessao));
    // Cleared here so a stop left over from an earlier request does not end this recovery at once.
    m_desistiu = false;
    // The lambdas hold codigo by reference; it lives in this frame until recupera returns, and
    // each query draws a new session number.
    RecuperacaoDaResposta recuperacao(sessao, familia, [&codigo](int consultada) {
        return QString::fromUtf8(contexto().driver().ConsultarNumeroSessao(contexto().proximaSessao(),
                                                                           codigo.constData(), consultada));
    });
    // The state read before sending is given together with a way to read it again during the
    // recovery.
    recuperacao.defineEstadoAntes(estadoAntes, [&codigo] { return estadoAtual(codigo); });
    recuperacao.defineVendaEnviada(venda);
    bool informado = false;
    // Example: "30" or "0" is used as given, while a missing, non-numeric or negative value such
    // as "-5" falls back to prazoPadraoSegundos.
    const int prazo = m_pedido.value(QStringLiteral("prazoRecuperacao")).toInt(&informado);
    // The progress callback turns each attempt into a recuperandoResposta signal; the stop
    // predicate polls m_desistiu, which paraDeEsperar sets.
    const RecuperacaoDaResposta::Desfecho desfecho = recuperacao.recupera(
        informado && prazo >= 0 ? prazo : RecuperacaoDaResposta::prazoPadraoSegundos,
        [&](int tentativa, int restantes) { emit recuperandoResposta(recuperacao.textoDoAndamento(tentativa, restantes)); },
        [this] { return m_desistiu.load(); });
    const QString explicacao = recuperacao.explicacao(desfecho);
    // Recuperada, a operação terminou bem: o registro é informativo, não de erro.
    registra(desfecho == RecuperacaoDaResposta::Desfecho::Recuperada ? 0 : 3, explicacao);
    // The outcome name, session and explanation go into the result whatever the outcome, so a
    // failure still tells the caller which session to check.
    m_resultados.insert(QStringLiteral("recuperacao"), RecuperacaoDaResposta::nomeDoDesfecho(desfecho));
    m_resultados.insert(QStringLiteral("sessao"), sessao);
    m_resultados.insert(QStringLiteral("explicacaoRecuperacao"), explicacao);
    if (desfecho == RecuperacaoDaResposta::Desfecho::Recuperada) {
        // The recovered reply replaces the empty one, so atende ends the request as if the reply
        // had come directly.
        m_resposta = recuperacao.resposta();
        return true;
    }
    // Failure ends without a specific error code; the recovery keys inserted above carry the
    // detail.
    encerraComFalha(m_resultados);
    return false;
}

// O estado operacional, para saber depois se algum CF-e saiu desde o envio.
QString ControleFuncoes::estadoAtual(const QByteArray &codigo)
{
    // Static so the recovery lambda can call it without this; every call consumes a session number
    // of its own.
    return QString::fromUtf8(contexto().driver().ConsultarStatusOperacional(contexto().proximaSessao(), codigo.constData()));
}

bool ControleFuncoes::reinicia()
{
    return chamaComCodigoValido(&DriverSefaz::ReiniciarMFE);
}

bool ControleFuncoes::bloqueia()
{
    return chamaComCodigoValido(&DriverSefaz::BloquearSAT);
}

bool ControleFuncoes::desbloqueia()
{
    return chamaComCodigoValido(&DriverSefaz::DesbloquearSAT);
}

bool ControleFuncoes::atualiza()
{
    return chamaComCodigoValido(&DriverSefaz::AtualizarSoftwareSAT);
}

// Shared by reinicia, bloqueia, desbloqueia and atualiza, whose driver calls all take only a
// session and a code; without a valid code they end with ERRO_PARAMETROS and never reach the
// driver.
bool ControleFuncoes::chamaComCodigoValido(ChamadaComCodigo chamada)
{
    if (!m_codigoValido)
        return encerraSemCondicoes();
    const QByteArray codigo = texto(m_pedido, QStringLiteral("codigo")).toUtf8();
    chamaDriver((contexto().driver().*chamada)(contexto().proximaSessao(), codigo.constData()));
    return true;
}

// Qualquer resposta encerra como respondida; um código diferente de 15000 só é avisado.
bool ControleFuncoes::extraiLog()
{
    // The log extraction needs both a validated code and the decodBase64 parameter; if either is
    // missing, it ends with ERRO_PARAMETROS.
    if (!m_codigoValido || !m_temDecodBase64)
        return encerraSemCondicoes();
    const QByteArray codigo = texto(m_pedido, QStringLiteral("codigo")).toUtf8();
    chamaDriver(contexto().driver().ExtrairLogs(contexto().proximaSessao(), codigo.constData()));

    const LeitorDaResposta lida(m_resposta);
    const QString codigoDeRetorno = lida.codigo();
    // A non-numeric code converts to 0 and so also takes this branch.
    if (codigoDeRetorno.toInt() != extracaoCompleta) {
        registra(1, QStringLiteral("[ControleFuncoes] consultaLog(): Código de retorno incorreto: esperado %1, recebido %2")
                        .arg(extracaoCompleta)
                        .arg(codigoDeRetorno));
        emit reportaAndamento(ERRO_CODIGO_DE_RETORNO);
        // In this case nothing is saved or decoded, and ERRO_CODIGO_DE_RETORNO goes out only as a
        // progress report.
        return true;
    }
    const QString base64 = lida.campo(LeitorDaResposta::Anexo);
    // The base64 text is saved as received, whatever decodBase64 says.
    guardaLogExtraido(base64);
    // The table is built only when decodBase64 is exactly "nao"; any other value saves the file
    // alone.
    if (texto(m_pedido, QStringLiteral("decodBase64")) == QLatin1String("nao"))
        interpretaLogExtraido(base64);
    emit reportaAndamento(PASSO_CARREGANDO_DADOS);
    return true;
}

void ControleFuncoes::guardaLogExtraido(const QString &base64)
{
    QString erro;
    if (GravacaoNoDestino::grava(arquivoDoLogExtraido, base64.toLocal8Bit(), &erro)) {
        registra(1, QStringLiteral("Gravando %1").arg(arquivoDoLogExtraido));
        return;
    }
    // A write failure is logged and reported as ERRO_ARQUIVO_DE_SAIDA but does not stop the
    // request.
    registra(3, QStringLiteral("Erro abrindo %1: <%2>").arg(arquivoDoLogExtraido, erro));
    emit reportaAndamento(ERRO_ARQUIVO_DE_SAIDA);
}

void ControleFuncoes::interpretaLogExtraido(const QString &base64)
{
    emit reportaAndamento(PASSO_DECODIFICANDO_BASE64);
    // The base64 text is read as Latin-1 bytes and decoded, and the result is taken as UTF-8
    // before it is parsed into the "tabela" result.
    const QByteArray bytes = codificacao::Codificacao::decodificaBase64(base64.toLatin1());
    m_resultados.insert(QStringLiteral("tabela"), InterpretadorDeLog::InterpretaLogMFE(QString::fromUtf8(bytes)));
}
