#include "ServidorTCP.h"

#include "EventLoopThread.h"
#include "ExigeConexao.h"
#include "IConfiguracao.h"
#include "Loga.h"
#include "RegistroDeComponentes.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

std::atomic<int> instancias{0};

const QString secaoDoServidor = QStringLiteral("TCP");
constexpr int maximoDeConexoesPadrao = 64;
constexpr int segundosSemAtividadePadrao = 60;
// Sem descritor livre, o accept falha e o QTcpServer para de aceitar de vez; a pausa dá tempo de
// conexões terminarem antes de tentar de novo.
constexpr int pausaDepoisDeFalhaNoAceiteMs = 1000;
// A varredura das conexões sem atividade roda a cada quarto do limite, e ao menos a cada 15 s.
constexpr qint64 maiorIntervaloDaVarreduraMs = 15000;
// O maior pedaço entregue de uma vez, e o que o socket guarda de cada conexão enquanto ela espera:
// o resto fica no sistema, que segura o cliente.
constexpr qint64 tamanhoDoPedaco = 256 * 1024;

int parametroPositivo(const QString &chave, int padrao)
{
    IConfiguracao *configuracao = registroDeComponentes ? registroDeComponentes->obtemConfiguracao() : nullptr;
    const int valor = configuracao ? configuracao->obtemParametroInt(secaoDoServidor, chave, padrao) : padrao;
    return valor > 0 ? valor : padrao;
}

QString identificador(const QIODevice *conexao)
{
    return QString::number(reinterpret_cast<quintptr>(conexao));
}

} // namespace

ServidorTCP::ServidorTCP()
    : m_thread(new EventLoopThread(nullptr, QStringLiteral(__FILE__)))
    , m_nome(QStringLiteral("ServidorTCP_%1").arg(++instancias))
    , m_maximoDeConexoes(parametroPositivo(QStringLiteral("MaximoConexoes"), maximoDeConexoesPadrao))
    , m_limiteSemAtividadeMs(
          qint64(parametroPositivo(QStringLiteral("SegundosSemAtividade"), segundosSemAtividadePadrao)) * 1000)
{
    m_relogio.start();
    moveToThread(m_thread);
    m_thread->start(QThread::TimeCriticalPriority);

    if (!connect(this, &ServidorTCP::signal_inicializa, this, &ServidorTCP::slot_inicializa)) {
        loga(5, QStringLiteral("Falha conectando inicializa()"));
        qFatal("[ServidorTCP] Falha conectando signal_inicializa()");
    }
    exigeConexao(connect(this, &ServidorTCP::signal_retomaLeitura, this, &ServidorTCP::slot_retomaLeitura), m_nome,
                 QStringLiteral("Falha conectando retomaLeitura()"));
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

void ServidorTCP::slot_inicializa(quint16 porta)
{
    try {
        if (!m_servidor) {
            m_servidor = new QTcpServer(this);
            if (!connect(m_servidor, &QTcpServer::newConnection, this, &ServidorTCP::processConnection))
                loga(5, QStringLiteral("Falha conectando newConnection()"));
            connect(m_servidor, &QTcpServer::acceptError, this, [this] {
                loga(3, QStringLiteral("Erro aceitando conexão: %1").arg(m_servidor->errorString()));
                m_servidor->pauseAccepting();
                QTimer::singleShot(pausaDepoisDeFalhaNoAceiteMs, m_servidor, &QTcpServer::resumeAccepting);
            });
            m_varredura = new QTimer(this);
            connect(m_varredura, &QTimer::timeout, this, &ServidorTCP::encerraOciosas);
            m_varredura->start(int(std::min(m_limiteSemAtividadeMs / 4, maiorIntervaloDaVarreduraMs)));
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
    } catch (const std::exception &e) {
        logaExcecao("slot_inicializa", &e);
    } catch (...) {
        logaExcecao("slot_inicializa", nullptr);
    }
}

void ServidorTCP::processConnection()
{
    QTcpSocket *socket = m_servidor->nextPendingConnection();
    if (!socket) {
        loga(2, QStringLiteral("Não encontrada nenhuma conexão pendente!"));
        return;
    }
    if (recusaAlemDoLimite(socket))
        return;
    m_conexoesAbertas.insert(socket, m_relogio.elapsed());
    socket->setReadBufferSize(tamanhoDoPedaco);

    if (connect(socket, &QTcpSocket::readyRead, this, &ServidorTCP::readSocket))
        loga(0, QStringLiteral("Conectado a readyRead()"));
    else
        loga(5, QStringLiteral("Falha conectando a readyRead()"));
    if (connect(socket, &QTcpSocket::disconnected, this, &ServidorTCP::desconectar))
        loga(0, QStringLiteral("Conectado a disconnected()"));
    else
        loga(5, QStringLiteral("Falha conectando disconnected()"));
    connect(socket, &QTcpSocket::bytesWritten, this, &ServidorTCP::registraAtividade);

    loga(0, QStringLiteral("Nova conexão de %1: %2").arg(socket->peerAddress().toString(), identificador(socket)));
}

// Além do limite, a conexão é aceita e fechada na hora: deixada na fila do listen, prenderia o
// cliente sem resposta. Só a primeira recusa de cada rajada vai ao log.
bool ServidorTCP::recusaAlemDoLimite(QIODevice *conexao)
{
    if (m_conexoesAbertas.size() < m_maximoDeConexoes) {
        m_recusando = false;
        return false;
    }
    if (!m_recusando)
        loga(3, QStringLiteral("Limite de %1 conexões simultâneas atingido: as novas são fechadas até uma vaga abrir.")
                    .arg(m_maximoDeConexoes));
    m_recusando = true;
    static_cast<QTcpSocket *>(conexao)->abort();
    conexao->deleteLater();
    return true;
}

void ServidorTCP::readSocket()
{
    registraAtividade();
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (socket && !m_aguardandoConsumo.contains(socket))
        repassaUmPedaco(socket);
}

void ServidorTCP::repassaUmPedaco(QTcpSocket *socket)
{
    try {
        const QByteArray pedaco = socket->read(tamanhoDoPedaco);
        if (pedaco.isEmpty())
            return;
        m_aguardandoConsumo.insert(socket);
        emit recebe(pedaco, socket);
    } catch (const std::exception &e) {
        logaExcecao("readSocket", &e);
    } catch (...) {
        logaExcecao("readSocket", nullptr);
    }
}

// A conexão pode já ter acabado: o ponteiro só é usado se ainda está entre as abertas.
void ServidorTCP::slot_retomaLeitura(QIODevice *conexao)
{
    if (!m_conexoesAbertas.contains(conexao) || !m_aguardandoConsumo.remove(conexao))
        return;
    repassaUmPedaco(static_cast<QTcpSocket *>(conexao));
}

void ServidorTCP::registraAtividade()
{
    const auto aberta = m_conexoesAbertas.find(qobject_cast<QIODevice *>(sender()));
    if (aberta != m_conexoesAbertas.end())
        *aberta = m_relogio.elapsed();
}

// Nada lido nem enviado por tanto tempo: um cliente parado no meio de uma mensagem, ou que nunca
// falou (a biblioteca desiste de uma chamada antes disso). Fechá-la devolve a vaga e o descritor.
void ServidorTCP::encerraOciosas()
{
    const qint64 agora = m_relogio.elapsed();
    // Cópia: fechar a conexão a tira do hash (desconectar()).
    const auto conexoes = m_conexoesAbertas;
    for (auto conexao = conexoes.cbegin(); conexao != conexoes.cend(); ++conexao) {
        if (agora - conexao.value() < m_limiteSemAtividadeMs || m_aguardandoConsumo.contains(conexao.key()))
            continue;
        loga(3, QStringLiteral("Conexão %1 sem atividade há %2 s: fechada.")
                    .arg(identificador(conexao.key()))
                    .arg(m_limiteSemAtividadeMs / 1000));
        static_cast<QTcpSocket *>(conexao.key())->abort();
    }
}

void ServidorTCP::desconectar()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    loga(1, QStringLiteral("Cliente %1 desconectou.").arg(identificador(socket)));
    m_conexoesAbertas.remove(socket);
    m_aguardandoConsumo.remove(socket);
    emit conexaoEncerrada(socket);
    socket->deleteLater();
}

void ServidorTCP::slot_envia(std::string dados, QIODevice *conexao)
{
    try {
        if (conexao) {
            enviaPara(dados, conexao);
            return;
        }
        loga(0, QStringLiteral("Enviando para %1 conexao(oes)").arg(m_conexoesAbertas.size()));
        const auto conexoes = m_conexoesAbertas.keys();
        for (QIODevice *aberta : conexoes)
            enviaPara(dados, aberta);
    } catch (const std::exception &e) {
        logaExcecao("slot_envia", &e);
    } catch (...) {
        logaExcecao("slot_envia", nullptr);
    }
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

void ServidorTCP::logaExcecao(const char *operacao, const std::exception *e) const
{
    ::logaExcecao(m_nome, operacao, e);
}
