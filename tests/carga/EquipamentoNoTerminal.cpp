/*
 * A worker thread reads the master side in slices of at most 50 ms and hands the bytes to a
 * pbs::Message recognizer through percorreMensagens. For each complete request it counts the
 * request and writes back the bytes returned by the current Resposta, which it calls under the
 * mutex. The static helpers build replies that echo the session taken from the request's first
 * argument.
 */
#include "EquipamentoNoTerminal.h"

#include "ArgumentosDaChamada.h"
#include "PercorreMensagens.h"

#include <QMutexLocker>

namespace {

// Curto: é o quanto o equipamento demora a perceber que o teste acabou.
constexpr int esperaPorLeituraMs = 50;

} // namespace

EquipamentoNoTerminal::EquipamentoNoTerminal()
    : m_resposta(&EquipamentoNoTerminal::respostaPadrao)
    , m_thread([this] { atende(); })
{
}

EquipamentoNoTerminal::~EquipamentoNoTerminal()
{
    // atende checks the flag after each read of at most 50 ms, so join waits about one slice plus
    // any reply still in progress.
    m_encerrar = true;
    m_thread.join();
}

void EquipamentoNoTerminal::defineResposta(Resposta resposta)
{
    QMutexLocker trava(&m_mutex);
    m_resposta = std::move(resposta);
}

void EquipamentoNoTerminal::atende()
{
    // Kept outside the loop, so whatever state the recognizer holds carries over from one read to
    // the next.
    pbs::Message reconhecedor;
    while (!m_encerrar) {
        percorreMensagens(reconhecedor, m_terminal.le(1, esperaPorLeituraMs), [&](pbs::Message::ParseResult resultado) {
            if (resultado != pbs::Message::MessageReady)
                return;
            ++m_pedidos;
            m_terminal.escreve(respostaPara(reconhecedor));
        });
    }
}

QByteArray EquipamentoNoTerminal::respostaPara(const pbs::Message &pedido)
{
    // The reply is computed while the lock is held, so a defineResposta call waits for a slow
    // reply, such as a 2 s sleep, to finish.
    QMutexLocker trava(&m_mutex);
    return m_resposta(pedido);
}

QByteArray EquipamentoNoTerminal::respostaPadrao(const pbs::Message &pedido)
{
    // For session 7 this gives "000007|08000|SAT em operação||".
    return mensagem(pedido.code(), eco(sessaoDoPedido(pedido)) + "|08000|SAT em operação||");
}

QByteArray EquipamentoNoTerminal::respostaCurta(const pbs::Message &pedido)
{
    // Content over 1024*1024 bytes is not decoded for the session, and the echo is fixed at
    // 000000.
    if (pedido.content().size() > 1024 * 1024)
        return mensagem(pedido.code(), "000000|08000|SAT em operação||");
    return respostaPadrao(pedido);
}

QByteArray EquipamentoNoTerminal::mensagem(const QByteArray &codigo, const QByteArray &corpo)
{
    pbs::Message resposta;
    resposta.setCode(codigo);
    resposta.setSource("SAT");
    resposta.setContent(corpo);
    return resposta.serialize();
}

QList<QByteArray> EquipamentoNoTerminal::argumentos(const pbs::Message &pedido)
{
    QList<QByteArray> lidos;
    ArgumentosDaChamada::decodifica(pedido.content(), &lidos);
    return lidos;
}

qint64 EquipamentoNoTerminal::sessaoDoPedido(const pbs::Message &pedido)
{
    // With no argument, value(0) is empty, and an empty or non-numeric argument gives 0, echoed as
    // "000000".
    return argumentos(pedido).value(0).toLongLong();
}

QByteArray EquipamentoNoTerminal::eco(qint64 sessao)
{
    // Pads to six digits but does not cut longer numbers: 1234567 stays seven digits.
    return QByteArray::number(sessao).rightJustified(6, '0');
}
