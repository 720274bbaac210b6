/*
 * Routes each message to the processor registered for its origin and code. enviaMensagem only
 * emits signal_envia; the constructor connects it to slot_envia and then moves the object onto its
 * own event-loop thread, so delivery runs there. The route table is a hash keyed "origin:code" and
 * shared under a mutex, and both registering and lookup give up after the lock timeout. Delivery
 * tries the exact key first and then the general "origin:" key.
 */
#include "RoteadorDeMensagens.h"

#include "EventLoopThread.h"
#include "ExigeConexao.h"
#include "IProcessadorDeMensagens.h"
#include "Loga.h"
#include "ProtegeOperacao.h"
#include "TravaComPrazo.h"

namespace {

const QString contexto = QStringLiteral("RoteadorDeMensagens");
// A thread that cannot take the table lock within this time gives up: the registration is dropped,
// or the message goes undelivered, with a level-3 log.
constexpr int prazoDaTabelaMs = 1000;

void loga(int nivel, const QString &mensagem)
{
    ::loga(nivel, contexto, mensagem);
}

QString chaveDaRota(const QString &origem, const QString &codigo)
{
    // For example, origem "DRS" and codigo "EnviarStatusAC" give "DRS:EnviarStatusAC", while an
    // empty codigo gives "DRS:", the general route of that origin.
    return QStringLiteral("%1:%2").arg(origem, codigo);
}

} // namespace

RoteadorDeMensagens::RoteadorDeMensagens()
    : m_thread(new EventLoopThread(nullptr, QStringLiteral("%1").arg(
                                                QStringLiteral("core-peltra\\src\\Roteador\\RoteadorDeMensagens"))))
{
    IProcessadorDeMensagens::registraTipoMensagem(contexto);
    exigeConexao(connect(this, &RoteadorDeMensagens::signal_envia, this, &RoteadorDeMensagens::slot_envia), contexto,
                 QStringLiteral("Falha conectando envia()"));
    // The connection is made before the move; after it, slot_envia runs in m_thread's event loop
    // rather than in the emitting thread.
    moveToThread(m_thread);
    m_thread->start(QThread::TimeCriticalPriority);
}

void RoteadorDeMensagens::enviaMensagem(const QString &origem, const pbs::Message &msg)
{
    emit signal_envia(origem, msg);
}

void RoteadorDeMensagens::cadastraProcessador(const QString &origem, const QString &codigo,
                                              IProcessadorDeMensagens *processador)
{
    const QString chave = chaveDaRota(origem, codigo);
    TravaComPrazo trava(m_mutex, prazoDaTabelaMs);
    if (!trava.obtida()) {
        loga(3, QStringLiteral("cadastraProcessador(): processador de mensagens '%1' NÃO cadastrado: mutex não liberado!!")
                    .arg(chave));
        return;
    }
    // Uma rota nunca é trocada: vale o primeiro cadastro.
    if (m_rotas.contains(chave)) {
        loga(2, QStringLiteral("cadastraProcessador(): processador de mensagens '%1' NÃO cadastrado: já estava na lista.")
                    .arg(chave));
        return;
    }
    // A null processor is accepted here; entrega later logs it and drops its messages.
    m_rotas.insert(chave, processador);
    loga(1, QStringLiteral("cadastraProcessador(): processador '%1' cadastrado para mensagens '%2'.")
                .arg(processador ? processador->nome() : QString(), chave));
}

QThread *RoteadorDeMensagens::obtemThread()
{
    return m_thread;
}

std::optional<IProcessadorDeMensagens *> RoteadorDeMensagens::buscaRota(const QString &chave)
{
    // A busca também trava: nunca lê uma entrada pela metade de um cadastro.
    TravaComPrazo trava(m_mutex, prazoDaTabelaMs);
    if (!trava.obtida()) {
        loga(3, QStringLiteral("slot_envia(): rota '%1' não consultada: mutex não liberado!!").arg(chave));
        return std::nullopt;
    }
    const auto rota = m_rotas.constFind(chave);
    if (rota == m_rotas.constEnd())
        return std::nullopt;
    // An optional holding nullptr is not empty, so an exact key registered with a null processor
    // never falls back to the general route.
    return *rota;
}

void RoteadorDeMensagens::slot_envia(QString origem, pbs::Message msg)
{
    protegeOperacao(contexto, "slot_envia", [&] { entrega(origem, msg); });
}

void RoteadorDeMensagens::entrega(const QString &origem, const pbs::Message &msg)
{
    QString chave = chaveDaRota(origem, QString::fromUtf8(msg.code()));
    auto rota = buscaRota(chave);
    if (!rota) {
        loga(1, QStringLiteral("slot_envia(): processador de mensagem '%1' não existe. Buscando origem %2").arg(chave, origem));
        // Say "DRS:X" is missing. The lookup then tries "DRS:", and only if that is also missing
        // is the message dropped.
        chave = chaveDaRota(origem, QString());
        rota = buscaRota(chave);
        if (!rota) {
            loga(3, QStringLiteral("slot_envia(): processador de mensagem '%1' não existe.").arg(chave));
            return;
        }
    }
    IProcessadorDeMensagens *processador = *rota;
    if (!processador) {
        loga(3, QStringLiteral("slot_envia(): mensagem '%1' com processador nulo!!").arg(chave));
        return;
    }
    loga(0, QStringLiteral("slot_envia(): enviando mensagem '%1' para processador %2").arg(chave, processador->nome()));
    processador->processa(msg);
}
