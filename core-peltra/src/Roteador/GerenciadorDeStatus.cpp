/*
 * Builds and sends a periodic status report and logs whatever arrives on the same link. The
 * manager moves itself onto its own event-loop thread, and its slots run there. recebe records the
 * connection that timeoutST later sends to, and m_sequencia numbers each report.
 */
#include "GerenciadorDeStatus.h"

#include "DadosDoSistema.h"
#include "EventLoopThread.h"
#include "ExigeConexao.h"
#include "IDeviceCom.h"
#include "Loga.h"
#include "ProtegeOperacao.h"

#include <QStringList>

namespace {

const QString contexto = QStringLiteral("GerenciadorDeStatus");
const QString versaoDoServico = QStringLiteral("03.01.01.045");
const QString versaoDoProtocolo = QStringLiteral("03.01.58");

void loga(int nivel, const QString &mensagem)
{
    ::loga(nivel, contexto, mensagem);
}

QString textoDoItem(int item)
{
    return DadosDoSistema::instancia().obtemDado(item).toString();
}

} // namespace

GerenciadorDeStatus::GerenciadorDeStatus(IDeviceCom *enlace)
    : m_enlace(enlace)
    , m_thread(new EventLoopThread(nullptr, QStringLiteral("%1").arg(
                                                QStringLiteral("core-peltra\\src\\Protocolo\\GerenciadorDeStatus"))))
{
    moveToThread(m_thread);
    m_thread->start(QThread::LowPriority);
    exigeConexao(connect(enlace, &IDeviceCom::recebe, this, &GerenciadorDeStatus::recebe), contexto,
                 QStringLiteral("Falha conectando recebe()"));
    // With m_periodoSegundos at 10, reports go out 10000 ms apart.
    m_timer.setInterval(m_periodoSegundos * 1000);
    m_timer.setSingleShot(false);
    exigeConexao(connect(&m_timer, &QTimer::timeout, this, &GerenciadorDeStatus::timeoutST), contexto,
                 QStringLiteral("Falha conectando timeout()"));
    loga(0, QStringLiteral("Iniciando timer de status"));
    m_timer.start();
}

QString GerenciadorDeStatus::corpoDoStatus() const
{
    // Fields are joined with '|' in this fixed order: sequence, driver version, the two constant
    // versions, items 12 and 13, link state (9), device-answered (10), then items 14 to 20. That
    // makes fifteen fields, and the first report starts with "1|".
    QStringList campos{QString::number(m_sequencia),
                       textoDoItem(DadosDoSistema::VersaoDoDriver),
                       versaoDoServico,
                       versaoDoProtocolo,
                       textoDoItem(12),
                       textoDoItem(13),
                       textoDoItem(DadosDoSistema::EnlaceDoEquipamento),
                       textoDoItem(DadosDoSistema::EquipamentoRespondeu)};
    for (int item = 14; item <= DadosDoSistema::UltimoItem; ++item)
        campos << textoDoItem(item);
    return campos.join(QLatin1Char('|'));
}

void GerenciadorDeStatus::timeoutST()
{
    protegeOperacao(contexto, "timeoutST", [&] {
        // The same message object is reused for every report, and setContent and serialize rewrite
        // the content and checksum headers each time.
        const QString corpo = corpoDoStatus();
        m_mensagemDeStatus.setCode("EnviarStatus");
        m_mensagemDeStatus.setSource("IA.PELTRA");
        m_mensagemDeStatus.setContent(corpo.toUtf8());
        const QByteArray bytes = m_mensagemDeStatus.serialize();
        loga(0, QStringLiteral("Enviando status <%1>").arg(corpo));
        // O cliente TCP tem uma conexão só e ignora a conexão passada.
        m_enlace->envia(bytes.toStdString(), m_conexaoAtual);
        ++m_sequencia;
    });
}

void GerenciadorDeStatus::recebe(QByteArray dados, QIODevice *conexao)
{
    protegeOperacao(contexto, "recebe", [&] {
        loga(0, QStringLiteral("recebida mensagem %1 bytes").arg(dados.size()));
        // This is recorded before the empty check, so even an empty delivery changes where the
        // next report goes.
        m_conexaoAtual = conexao;
        if (dados.isEmpty())
            return;
        // O que o receptor devolve só vai para o log: basta a primeira mensagem do pedaço.
        const auto resultado = m_reconhecedor.parse(dados.constData(), dados.size());
        if (resultado == pbs::Message::MessageReady)
            loga(0, QStringLiteral("recebida mensagem PBS %1").arg(QString::fromUtf8(m_reconhecedor.code())));
        else if (resultado != pbs::Message::InProgress)
            loga(2, QStringLiteral("erro de parser"));
    });
}
