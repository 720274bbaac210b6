/*
 * Runs a fake bridge on a loopback TCP port with its own thread. The constructor blocks until the
 * server listens. aceita registers each connection, le feeds its bytes into that connection's
 * pbs::Message, and recebePedido records each decoded request and schedules responde after the
 * configured delay. Members used only in the bridge thread take no lock; the behavior, delay,
 * recorded requests and maximum are shared with the test thread under m_mutex.
 */
#include "PonteFalsa.h"

#include "ArgumentosDaChamada.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray mensagem(const QByteArray &codigo, const QByteArray &corpo)
{
    pbs::Message m;
    m.setCode(codigo);
    m.setSource("4");
    m.setContent(corpo);
    return m.serialize();
}

} // namespace

PonteFalsa::PonteFalsa()
{
    m_thread.setObjectName(QStringLiteral("PonteFalsa"));
    moveToThread(&m_thread);
    m_thread.start();
    // Blocking until escuta has run in the bridge thread sets m_porta before the constructor
    // returns, which is why porta() reads it without the mutex.
    QMetaObject::invokeMethod(this, [this] { escuta(); }, Qt::BlockingQueuedConnection);
}

PonteFalsa::~PonteFalsa()
{
    // Sockets and server belong to the bridge thread, so they are deleted there before it stops.
    // Disconnecting first keeps any signal emitted during destruction from reaching le or encerra.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (QTcpSocket *conexao : m_recepcoes.keys()) {
                disconnect(conexao, nullptr, this, nullptr);
                delete conexao;
            }
            delete m_servidor;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void PonteFalsa::comporta(Comportamento comportamento, int atrasoMs)
{
    QMutexLocker trava(&m_mutex);
    m_comportamento = comportamento;
    m_atrasoMs = atrasoMs;
}

void PonteFalsa::limpa()
{
    QMutexLocker trava(&m_mutex);
    m_pedidos.clear();
    m_maximoSimultaneo = 0;
}

QVector<PonteFalsa::Pedido> PonteFalsa::pedidos() const
{
    QMutexLocker trava(&m_mutex);
    return m_pedidos;
}

int PonteFalsa::maximoSimultaneo() const
{
    QMutexLocker trava(&m_mutex);
    return m_maximoSimultaneo;
}

QByteArray PonteFalsa::respostaPara(const Pedido &pedido)
{
    const QByteArray sessao = pedido.argumentos.value(0);
    // For code ConsultarSAT with arguments {"5"} this gives "5|ConsultarSAT|5"; with no arguments,
    // value() returns empty arrays, giving "|code|".
    return sessao + '|' + pedido.codigo + '|' + pedido.argumentos.value(pedido.argumentos.size() - 1);
}

void PonteFalsa::escuta()
{
    m_servidor = new QTcpServer;
    connect(m_servidor, &QTcpServer::newConnection, this, &PonteFalsa::aceita);
    m_servidor->listen(QHostAddress::LocalHost, 0);
    m_porta = m_servidor->serverPort();
}

void PonteFalsa::aceita()
{
    while (QTcpSocket *conexao = m_servidor->nextPendingConnection()) {
        m_recepcoes.insert(conexao, pbs::Message());
        connect(conexao, &QTcpSocket::readyRead, this, [this, conexao] { le(conexao); });
        connect(conexao, &QTcpSocket::disconnected, this, [this, conexao] { encerra(conexao); });
    }
}

void PonteFalsa::le(QTcpSocket *conexao)
{
    m_ultimaQueFalou = conexao;
    const QByteArray bytes = conexao->readAll();
    pbs::Message &recepcao = m_recepcoes[conexao];
    int consumidos = 0;
    // The loop ends only when consumidos reaches the buffer size, so it relies on parse moving
    // consumidos forward; one read can complete more than one message.
    while (consumidos < bytes.size()) {
        if (recepcao.parse(bytes.constData() + consumidos, bytes.size() - consumidos, &consumidos)
            == pbs::Message::MessageReady)
            recebePedido(conexao, recepcao);
    }
}

void PonteFalsa::recebePedido(QTcpSocket *conexao, const pbs::Message &mensagem)
{
    Pedido pedido;
    pedido.codigo = mensagem.code();
    pedido.versao = mensagem.header("drs-version");
    pedido.argumentosValidos = ArgumentosDaChamada::decodifica(mensagem.content(), &pedido.argumentos);
    m_aguardando.insert(conexao);
    QMutexLocker trava(&m_mutex);
    m_pedidos.append(pedido);
    // m_aguardando is a set of connections, so two pending requests on one connection count once.
    m_maximoSimultaneo = qMax(m_maximoSimultaneo, m_aguardando.size());
    // m_atrasoMs is read while the lock is still held; the request is captured by value.
    QTimer::singleShot(m_atrasoMs, this, [this, pedido] { responde(pedido); });
}

void PonteFalsa::responde(const Pedido &pedido)
{
    // This answers the connection that spoke last, not necessarily the sender of this request; the
    // QPointer is null once that socket has been deleted.
    QTcpSocket *conexao = m_ultimaQueFalou;
    if (!conexao)
        return;
    Comportamento comportamento;
    {
        QMutexLocker trava(&m_mutex);
        comportamento = m_comportamento;
    }
    const QByteArray resposta = respostaPara(pedido);
    switch (comportamento) {
    case Responde:
        conexao->write(mensagem(pedido.codigo, resposta));
        break;
    case RespondeComprimido: {
        pbs::Message m;
        m.setCode(pedido.codigo);
        m.setContent(resposta);
        m.compress();
        conexao->write(m.serialize());
        break;
    }
    case RespondeDepoisDeEstorvos:
        enviaEstorvosEPedacos(conexao, resposta, pedido.codigo);
        break;
    // Returning here skips the removal below, so the connection stays counted as waiting.
    case NaoResponde:
        return;
    case FechaSemResponder:
        conexao->disconnectFromHost();
        break;
    }
    m_aguardando.remove(conexao);
}

void PonteFalsa::enviaEstorvosEPedacos(QTcpSocket *conexao, const QByteArray &resposta, const QByteArray &codigo)
{
    QByteArray corrompida = mensagem(codigo, resposta + "!");
    corrompida[corrompida.size() - 1] = '?';
    conexao->write("lixo sem linha mágica\r\n\r\n\r\n");
    conexao->write(mensagem("EnviarStatus", "de outra conversa"));
    conexao->write(corrompida);
    conexao->flush();
    // A resposta certa em três pedaços, cada um numa escrita separada no tempo.
    const QByteArray certa = mensagem(codigo, resposta);
    // For a 100-byte frame, terco is 33, so the pieces are 33, 33 and 34 bytes, sent at 20, 40 and
    // 60 ms.
    const int terco = certa.size() / 3;
    // The timers fire after this returns; the QPointer is null if encerra has since deleted the
    // socket.
    const QPointer<QTcpSocket> destino(conexao);
    for (int parte = 0; parte < 3; ++parte) {
        const QByteArray pedaco = certa.mid(parte * terco, parte == 2 ? -1 : terco);
        QTimer::singleShot(20 * (parte + 1), this, [destino, pedaco] {
            if (destino) {
                destino->write(pedaco);
                destino->flush();
            }
        });
    }
}

void PonteFalsa::encerra(QTcpSocket *conexao)
{
    m_aguardando.remove(conexao);
    m_recepcoes.remove(conexao);
    // deleteLater is used because this runs inside the socket's own disconnected signal.
    conexao->deleteLater();
}
