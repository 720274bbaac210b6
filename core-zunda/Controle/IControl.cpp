/*
 * Base for the controllers, which all run on one shared event-loop thread that the first
 * constructor starts. A request arrives through the pure virtual executa slot. A derived class
 * wraps its work in atendePedido, guards it with exigeParametros and exigeCodigoValido, and closes
 * it with encerraComFalha or encerraComResposta. Both of those emit reportaFim, and progress goes
 * out through reportaAndamento. Log lines go through registroDeComponentes.
 */
#include "IControl.h"

#include "ConferenciaDoCodigo.h"
#include "ContextoSefaz.h"
#include "EventLoopThread.h"
#include "ILogDebug.h"
#include "LeitorDaResposta.h"
#include "RegistroDeComponentes.h"

#include <exception>

// Shared by every controller and null until the first constructor runs.
EventLoopThread *IControl::threadDosControladores = nullptr;

IControl::IControl(const QString &nome)
    : QObject(nullptr)
{
    // O primeiro controlador cria e batiza a thread de todos; ela nunca para.
    if (!threadDosControladores) {
        // The thread has no parent and is never deleted; only paraThreadDosControladores stops its
        // loop.
        threadDosControladores = new EventLoopThread(nullptr, nome);
        threadDosControladores->start(QThread::NormalPriority);
    }
    // The object was built with no parent, which moveToThread requires; from here on its slots run
    // on the controllers' thread.
    moveToThread(threadDosControladores);
    // O contexto nasce aqui, na thread principal, antes do primeiro pedido.
    ContextoSefaz::instancia();
}

void IControl::paraThreadDosControladores()
{
    if (!threadDosControladores)
        return;
    threadDosControladores->quit();
    threadDosControladores->wait();
}

ContextoSefaz &IControl::contexto()
{
    return ContextoSefaz::instancia();
}

void IControl::registra(int nivel, const QString &mensagem)
{
    // The log source is the concrete class name, so each derived controller logs under its own
    // name.
    registroDeComponentes->obtemLog()->insereLog(nivel, QString::fromLatin1(metaObject()->className()), mensagem);
}

bool IControl::verificaParametro(const IC_param &valores, const QString &chave, bool reporta)
{
    if (valores.contains(chave))
        return true;
    // A missing key is logged whether or not reporta is set; reporta only decides whether
    // ERRO_PARAMETROS is also emitted.
    registroDeComponentes->obtemLog()->insereLog(3, QStringLiteral("IControl"),
                                                  QStringLiteral("Parametro [%1] não recebido").arg(chave));
    if (reporta)
        emit reportaAndamento(ERRO_PARAMETROS);
    return false;
}

bool IControl::validaCodigoAtivacao(const QString &codigo, const QString &confirmacao)
{
    // Only read when confere fails, which is when it carries the reason.
    PASSOS_EXECUCAO falha;
    if (ConferenciaDoCodigo::confere(codigo, confirmacao, &falha))
        return true;
    emit reportaAndamento(falha);
    return false;
}

void IControl::atendePedido(IC_param &resultados, const std::function<void()> &corpo)
{
    try {
        registra(1, QStringLiteral("Recebida solicitação."));
        emit reportaAndamento(PASSO_RECEBIDO);
        // A normal return skips the failure path below, so corpo alone decides how a successful
        // request ends.
        corpo();
        return;
    } catch (const std::exception &e) {
        registra(5, QStringLiteral("Exception em executa(). Erro=%1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        registra(5, QStringLiteral("Exception em executa()."));
    }
    // Reached only after an exception; the request still ends with one reportaFim carrying
    // "falha".
    encerraComFalha(resultados, ERRO_EXCECAO);
}

bool IControl::exigeParametros(const IC_param &valores, const QStringList &chaves, IC_param &resultados)
{
    for (const QString &chave : chaves) {
        // Stops at the first missing key, so one request emits ERRO_PARAMETROS and reportaFim only
        // once.
        if (!verificaParametro(valores, chave, true)) {
            encerraComFalha(resultados);
            return false;
        }
    }
    return true;
}

bool IControl::exigeCodigoValido(const IC_param &valores, IC_param &resultados)
{
    // A missing "codigo" or "confCod" is read as an empty string by texto, not skipped.
    if (validaCodigoAtivacao(texto(valores, QStringLiteral("codigo")), texto(valores, QStringLiteral("confCod"))))
        return true;
    encerraComFalha(resultados);
    return false;
}

void IControl::encerraComFalha(IC_param &resultados)
{
    // insert replaces any "resultado" set earlier.
    resultados.insert(QStringLiteral("resultado"), QStringLiteral("falha"));
    emit reportaFim(resultados);
}

void IControl::encerraComFalha(IC_param &resultados, PASSOS_EXECUCAO passo)
{
    emit reportaAndamento(passo);
    encerraComFalha(resultados);
}

void IControl::encerraComResposta(IC_param &resultados, const QString &resposta)
{
    if (resposta.isEmpty()) {
        // An empty response means the driver returned nothing, so it is reported as a timeout.
        encerraComFalha(resultados, ERRO_TEMPO_ESGOTADO);
        return;
    }
    resultados.insert(QStringLiteral("resultado"), QStringLiteral("sucesso"));
    // Values a derived controller already put in the results are kept; these two are only filled
    // when absent.
    if (!resultados.contains(QStringLiteral("valoresRetornados")))
        resultados.insert(QStringLiteral("valoresRetornados"), resposta);
    if (!resultados.contains(QStringLiteral("msgRetornoSAT")))
        resultados.insert(QStringLiteral("msgRetornoSAT"), LeitorDaResposta(resposta).mensagem());
    emit reportaAndamento(PASSO_RESPONDIDO);
    emit reportaFim(resultados);
}

QString IControl::texto(const IC_param &valores, const QString &chave)
{
    return valores.value(chave).toString();
}

int IControl::inteiroDaPrimeiraPalavra(const QString &texto)
{
    // Split keeps empty parts: "12 abc" gives 12, "abc 12" gives 0, and "" splits into one empty
    // word that also gives 0.
    return texto.split(QLatin1Char(' ')).first().toInt(nullptr, 10);
}
