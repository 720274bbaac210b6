#include "ServidorTCP.h"

#include "ClienteJaFechou.h"
#include "EventLoopThread.h"
#include "ExigeConexao.h"
#include "Loga.h"
#include "ProtegeOperacao.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

std::atomic<int> instancias{0};

// Sem descritor livre, o accept falha e o QTcpServer para de aceitar de vez; a pausa dá tempo de
// conexões terminarem antes de tentar de novo.
constexpr int pausaDepoisDeFalhaNoAceiteMs = 1000;
// O maior pedaço entregue de uma vez, e o que o socket guarda de cada conexão enquanto ela espera:
// o resto fica no sistema, que segura o cliente. Pequeno: com todas as vagas tomadas, são 64 de cada.
constexpr qint64 tamanhoDoPedaco = 64 * 1024;

QString identificador(const QIODevice *conexao)
{
    return QString::number(reinterpret_cast<quintptr>(conexao));
}

} // namespace

ServidorTCP::ServidorTCP(int maximoDeConexoes)
    : m_thread(new EventLoopThread(nullptr, QStringLiteral(__FILE__)))
    , m_nome(QStringLiteral("ServidorTCP_%1").arg(++instancias))
    , m_maximoDeConexoes(maximoDeConexoes > 0 ? maximoDeConexoes : maximoDeConexoesPadrao)
{
    moveToThread(m_thread);
    m_thread->start(QThread::TimeCriticalPriority);

    if (!connect(this, &ServidorTCP::signal_inicializa, this, &ServidorTCP::slot_inicializa)) {
        loga(5, QStringLiteral("Falha conectando inicializa()"));
        qFatal("[ServidorTCP] Falha conectando signal_inicializa()");
    }
    exigeConexao(connect(this, &ServidorTCP::signal_retomaLeitura, this, &ServidorTCP::slot_retomaLeitura), m_nome,
                 QStringLiteral("Falha conectando retomaLeitura()"));
    exigeConexao(connect(this, &ServidorTCP::signal_fechaConexao, this, &ServidorTCP::slot_fechaConexao), m_nome,
                 QStringLiteral("Falha conectando fechaConexao()"));
    exigeConexao(connect(this, &ServidorTCP::signal_informaPedidos, this, &ServidorTCP::slot_informaPedidos), m_nome,
                 QStringLiteral("Falha conectando informaPedidos()"));
    if (!connect(this, &ServidorTCP::signal_envia, this, &ServidorTCP::slot_envia)) {
        loga(5, QStringLiteral("Falha conectando a signal_envia()"));
        qFatal("[ServidorTCP] Falha conectando signal_envia()");
    }
    registraTipoStdString(m_nome);
}

void ServidorTCP::envia(const std::string &dados, QIODevice *conexao)
{
    emit signal_envia(dados, conexao);
}

void ServidorTCP::reiniciaConexao()
{
    loga(3, QStringLiteral("método reiniciaConexao() não implementado."));
}

void ServidorTCP::retomaLeitura(QIODevice *conexao)
{
    emit signal_retomaLeitura(conexao);
}

void ServidorTCP::fechaConexao(QIODevice *conexao)
{
    emit signal_fechaConexao(conexao);
}

void ServidorTCP::informaPedidos(QIODevice *conexao, int pedidosEmEspera, bool enviandoPedido)
{
    emit signal_informaPedidos(conexao, pedidosEmEspera, enviandoPedido);
}

void ServidorTCP::slot_inicializa(quint16 porta)
{
    protegeOperacao(m_nome, "slot_inicializa", [&] {
        if (!m_servidor) {
            m_servidor = new QTcpServer(this);
            if (!connect(m_servidor, &QTcpServer::newConnection, this, &ServidorTCP::processConnection))
                loga(5, QStringLiteral("Falha conectando newConnection()"));
            connect(m_servidor, &QTcpServer::acceptError, this, [this] {
                loga(3, QStringLiteral("Erro aceitando conexão: %1").arg(m_servidor->errorString()));
                m_servidor->pauseAccepting();
                QTimer::singleShot(pausaDepoisDeFalhaNoAceiteMs, m_servidor, &QTcpServer::resumeAccepting);
            });
        }
        if (m_servidor->isListening()) {
            loga(3, QStringLiteral("inicia(): Já estava em listen()"));
            return;
        }
        // Só a própria máquina alcança o serviço.
        if (m_servidor->listen(QHostAddress::LocalHost, porta))
            loga(0, QStringLiteral("listen() porta %1").arg(porta));
        else
            loga(3, QStringLiteral("Erro em listen() porta %1").arg(porta));
    });
}

void ServidorTCP::processConnection()
{
    QTcpSocket *socket = m_servidor->nextPendingConnection();
    if (!socket) {
        loga(2, QStringLiteral("Não encontrada nenhuma conexão pendente!"));
        return;
    }
    if (!abreVaga()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_conexoesAbertas.insert(socket, ++m_chegadas);
    socket->setReadBufferSize(tamanhoDoPedaco);

    if (connect(socket, &QTcpSocket::readyRead, this, &ServidorTCP::readSocket))
        loga(0, QStringLiteral("Conectado a readyRead()"));
    else
        loga(5, QStringLiteral("Falha conectando a readyRead()"));
    if (connect(socket, &QTcpSocket::disconnected, this, &ServidorTCP::desconectar))
        loga(0, QStringLiteral("Conectado a disconnected()"));
    else
        loga(5, QStringLiteral("Falha conectando disconnected()"));

    loga(0, QStringLiteral("Nova conexão de %1: %2").arg(socket->peerAddress().toString(), identificador(socket)));
}

// No limite, as conexões que o cliente já fechou saem primeiro; depois, a que chegou primeiro
// entre as sem pedido em curso dá a vaga (um cliente parado não segura vagas contra quem chama).
// Com todas ocupadas, dá a vaga a que segura mais pedidos à espera (um programa que repete em laço)
// e, sem nenhuma com mais de um, a que há mais tempo manda um pedido sem terminar. Só quando cada
// uma espera a resposta de um pedido só a nova é fechada. Uma linha de log por rajada.
bool ServidorTCP::abreVaga()
{
    if (m_conexoesAbertas.size() < m_maximoDeConexoes) {
        m_noLimite = false;
        return true;
    }
    if (!m_noLimite)
        loga(3, QStringLiteral("Limite de %1 conexões simultâneas atingido: cada nova toma a vaga da mais antiga sem pedido em curso, ou da que mais segura pedidos.")
                    .arg(m_maximoDeConexoes));
    m_noLimite = true;
    esqueceAsFechadasPeloCliente();
    if (m_conexoesAbertas.size() < m_maximoDeConexoes)
        return true;
    QIODevice *escolhida = quemDaAVaga();
    if (!escolhida)
        return false;
    loga(1, QStringLiteral("Conexão %1 fechada para dar a vaga a outra.").arg(identificador(escolhida)));
    static_cast<QTcpSocket *>(escolhida)->abort();
    return m_conexoesAbertas.size() < m_maximoDeConexoes;
}

QIODevice *ServidorTCP::quemDaAVaga() const
{
    QIODevice *semPedido = nullptr;
    QIODevice *maisPedidos = nullptr;
    QIODevice *enviandoHaMais = nullptr;
    for (auto conexao = m_conexoesAbertas.cbegin(); conexao != m_conexoesAbertas.cend(); ++conexao) {
        QIODevice *essa = conexao.key();
        if (!temPedido(essa)) {
            if (!semPedido || conexao.value() < m_conexoesAbertas.value(semPedido))
                semPedido = essa;
            continue;
        }
        const int pedidos = m_comPedido.value(essa);
        if (pedidos > 1 && (!maisPedidos || pedidos > m_comPedido.value(maisPedidos)))
            maisPedidos = essa;
        const auto enviando = m_enviandoDesde.constFind(essa);
        if (enviando != m_enviandoDesde.cend()
            && (!enviandoHaMais || *enviando < m_enviandoDesde.value(enviandoHaMais)))
            enviandoHaMais = essa;
    }
    if (semPedido)
        return semPedido;
    return maisPedidos ? maisPedidos : enviandoHaMais;
}

// Um pedaço ainda não consumido, ou bytes ainda não lidos, podem ser um pedido que acabou de chegar.
bool ServidorTCP::temPedido(QIODevice *conexao) const
{
    const auto *socket = static_cast<QTcpSocket *>(conexao);
    return m_comPedido.contains(conexao) || m_enviandoDesde.contains(conexao) || m_aguardandoConsumo.contains(conexao)
           || socket->bytesAvailable() > 0 || clienteTemBytes(socket->socketDescriptor());
}

// O fim que o cliente mandou só é visto quando o socket é lido; aqui se olha sem ler. Quem fechou
// só o lado de envio depois do pedido ainda espera a resposta: essa fica.
void ServidorTCP::esqueceAsFechadasPeloCliente()
{
    const auto conexoes = m_conexoesAbertas.keys();
    for (QIODevice *conexao : conexoes) {
        auto *socket = static_cast<QTcpSocket *>(conexao);
        if (!m_comPedido.contains(conexao) && clienteJaFechou(socket->socketDescriptor()))
            socket->abort();
    }
}

void ServidorTCP::readSocket()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (socket && !m_aguardandoConsumo.contains(socket))
        repassaUmPedaco(socket);
}

void ServidorTCP::repassaUmPedaco(QTcpSocket *socket)
{
    protegeOperacao(m_nome, "readSocket", [&] {
        const QByteArray pedaco = socket->read(tamanhoDoPedaco);
        if (pedaco.isEmpty())
            return;
        m_aguardandoConsumo.insert(socket);
        emit recebe(pedaco, socket);
    });
}

// A conexão pode já ter acabado: o ponteiro só é usado se ainda está entre as abertas.
void ServidorTCP::slot_retomaLeitura(QIODevice *conexao)
{
    if (!m_conexoesAbertas.contains(conexao) || !m_aguardandoConsumo.remove(conexao))
        return;
    repassaUmPedaco(static_cast<QTcpSocket *>(conexao));
}

void ServidorTCP::slot_fechaConexao(QIODevice *conexao)
{
    if (m_conexoesAbertas.contains(conexao))
        static_cast<QTcpSocket *>(conexao)->abort();
}

void ServidorTCP::slot_informaPedidos(QIODevice *conexao, int pedidosEmEspera, bool enviandoPedido)
{
    if (!m_conexoesAbertas.contains(conexao))
        return;
    if (pedidosEmEspera > 0)
        m_comPedido.insert(conexao, pedidosEmEspera);
    else
        m_comPedido.remove(conexao);
    if (!enviandoPedido)
        m_enviandoDesde.remove(conexao);
    else if (!m_enviandoDesde.contains(conexao))
        m_enviandoDesde.insert(conexao, qint64(++m_chegadas));
}

void ServidorTCP::desconectar()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    if (!m_conexoesAbertas.remove(socket))
        return;
    loga(1, QStringLiteral("Cliente %1 desconectou.").arg(identificador(socket)));
    m_comPedido.remove(socket);
    m_enviandoDesde.remove(socket);
    m_aguardandoConsumo.remove(socket);
    emit conexaoEncerrada(socket);
    socket->deleteLater();
}

void ServidorTCP::slot_envia(std::string dados, QIODevice *conexao)
{
    protegeOperacao(m_nome, "slot_envia", [&] {
        if (conexao) {
            enviaPara(dados, conexao);
            return;
        }
        loga(0, QStringLiteral("Enviando para %1 conexao(oes)").arg(m_conexoesAbertas.size()));
        const auto conexoes = m_conexoesAbertas.keys();
        for (QIODevice *aberta : conexoes)
            enviaPara(dados, aberta);
    });
}

void ServidorTCP::enviaPara(const std::string &dados, QIODevice *conexao)
{
    if (!m_conexoesAbertas.contains(conexao)) {
        loga(3, QStringLiteral("Tentou enviar dados com conexao %1 invalida.").arg(identificador(conexao)));
        return;
    }
    const qint64 tamanho = qint64(dados.size());
    qint64 total = 0;
    do {
        const qint64 escritos = conexao->write(dados.data() + total, tamanho - total);
        if (escritos < 0) {
            loga(3, QStringLiteral("Erro enviando dados"));
            return;
        }
        total += escritos;
        loga(0, QStringLiteral("Gravados %1/%2/%3 bytes").arg(escritos).arg(total).arg(tamanho));
    } while (total < tamanho);
}

void ServidorTCP::loga(int nivel, const QString &mensagem) const
{
    ::loga(nivel, m_nome, mensagem);
}
