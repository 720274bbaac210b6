#include "TradutorCSE.h"

#include "CabecalhoDoPedido.h"
#include "DadosDoSistema.h"
#include "ExigeConexao.h"
#include "IDeviceCom.h"
#include "Loga.h"
#include "PercorreMensagens.h"
#include "ProtegeOperacao.h"

#include <algorithm>

namespace {

const QString contexto = QStringLiteral("TradutorCSE");
constexpr int prazoDeConexaoMs = 1000;
// Depois de cada escrita o equipamento tem esse tempo antes do pedido seguinte. A espera é de um
// temporizador, não de um sono: enquanto ela corre, respostas e pedidos novos seguem andando.
constexpr int pausaAposEscritaMs = 100;
const QString naoDisponivel = QStringLiteral("NA");

void loga(int nivel, const QString &mensagem)
{
    ::loga(nivel, contexto, mensagem);
}

DadosDoSistema &dados()
{
    return DadosDoSistema::instancia();
}

} // namespace

TradutorCSE::TradutorCSE(IDeviceCom *enlace)
    : IProcessadorDeMensagens(contexto)
    , m_enlace(enlace)
{
    for (int item = 12; item <= 18; ++item)
        dados().atualizaDado(item, naoDisponivel);

    m_timerReconexao.setInterval(prazoDeConexaoMs);
    m_timerReconexao.setSingleShot(true);
    exigeConexao(connect(&m_timerReconexao, &QTimer::timeout, this, &TradutorCSE::timeoutRspMsg), contexto,
                 QStringLiteral("Falha conectando timeout() para resposta Msg"),
                 QStringLiteral("Falha conectando timeout()"));
    m_timerReconexao.start();

    m_pausaAposEscrita.setInterval(pausaAposEscritaMs);
    m_pausaAposEscrita.setSingleShot(true);
    exigeConexao(connect(&m_pausaAposEscrita, &QTimer::timeout, this, &TradutorCSE::agendaEscrita), contexto,
                 QStringLiteral("Falha conectando timeout() da pausa após a escrita"));

    m_timerSilencio.setInterval(prazoDeSilencioPadraoMs);
    m_timerSilencio.setSingleShot(true);
    exigeConexao(connect(&m_timerSilencio, &QTimer::timeout, this, &TradutorCSE::equipamentoEmSilencio), contexto,
                 QStringLiteral("Falha conectando timeout() para silencio do equipamento"));

    exigeConexao(connect(enlace, &IDeviceCom::recebe, this, &TradutorCSE::recebe), contexto,
                 QStringLiteral("Falha conectando recebe()"));
    exigeConexao(connect(enlace, &IDeviceCom::quedaConexao, this, &TradutorCSE::quedaConexao), contexto,
                 QStringLiteral("Falha conectando quedaConexao()"));
    exigeConexao(connect(enlace, &IDeviceCom::novaConexao, this, &TradutorCSE::serialConectado), contexto,
                 QStringLiteral("Falha conectando novaConexao()"));
    m_relogioDoPedido.start();
}

void TradutorCSE::recebe(QByteArray dados, QIODevice *conexao)
{
    protegeOperacao(contexto, "recebe", [&] {
        m_bytesRecebidos += dados.size();
        m_conexaoAtual = conexao;
        // O silêncio conta do último byte: uma extração de log grande pode levar minutos chegando.
        if (m_timerSilencio.isActive() && !dados.isEmpty())
            m_timerSilencio.start();
        percorreMensagens(m_reconhecedor, dados, [this](pbs::Message::ParseResult r) { trataResultado(r); });
    });
}

void TradutorCSE::trataResultado(pbs::Message::ParseResult resultado)
{
    if (resultado != pbs::Message::MessageReady) {
        // A resposta quebrada se perde; o reconhecimento segue na próxima linha mágica.
        loga(2, QStringLiteral("Bytes lidos %1 Erro serial state %2").arg(m_bytesRecebidos).arg(int(resultado)));
        m_bytesRecebidos = 0;
        return;
    }
    dados().atualizaDado(DadosDoSistema::EnlaceDoEquipamento, 1);
    loga(0, QStringLiteral("Bytes lido sucess %1 bytes").arg(m_bytesRecebidos));
    m_bytesRecebidos = 0;
    dados().atualizaDado(DadosDoSistema::EquipamentoRespondeu, QStringLiteral("1"));
    pbs::Message resposta = m_reconhecedor;
    marcaComOPedido(resposta);
    enviaAoRoteador(resposta);
    loga(0, QStringLiteral("resposta recebida %1 timestamp %2")
                .arg(QString::fromUtf8(m_reconhecedor.code()))
                .arg(m_relogioDoPedido.elapsed()));
}

// A resposta é do pedido mais antigo com o mesmo código; os mais antigos que ele não terão
// resposta (o equipamento os descartou) e saem da fila, para nenhuma resposta seguinte ir a quem
// não a pediu. Um pedido que espera além do prazo de silêncio também sai, quando há outro mais
// novo do mesmo código: senão uma resposta perdida deslocaria todas as seguintes. Sem pedido com
// esse código, a resposta segue sem marca, e não vai a ninguém.
void TradutorCSE::marcaComOPedido(pbs::Message &resposta)
{
    resposta.removeHeader(cabecalhoDoPedido());
    const auto mesmoCodigo = [&resposta](const PedidoEscrito &p) { return p.codigo == resposta.code(); };
    auto pedido = std::find_if(m_pedidosSemResposta.begin(), m_pedidosSemResposta.end(), mesmoCodigo);
    while (pedido != m_pedidosSemResposta.end() && pedido->escrito.hasExpired(m_timerSilencio.interval())) {
        const auto maisNovo = std::find_if(pedido + 1, m_pedidosSemResposta.end(), mesmoCodigo);
        if (maisNovo == m_pedidosSemResposta.end())
            break;
        pedido = maisNovo;
    }
    if (pedido == m_pedidosSemResposta.end())
        return;
    for (auto perdido = m_pedidosSemResposta.begin(); perdido != pedido; ++perdido)
        loga(3, QStringLiteral("Pedido %1 ficou sem resposta do equipamento").arg(QString::fromUtf8(perdido->codigo)));
    resposta.setHeader(cabecalhoDoPedido(), pedido->marca);
    m_pedidosSemResposta.erase(m_pedidosSemResposta.begin(), pedido + 1);
    if (m_pedidosSemResposta.isEmpty())
        m_timerSilencio.stop();
}

qint64 TradutorCSE::tamanhoNaEspera(const pbs::Message &m)
{
    qint64 bytes = m.content().size();
    for (auto cabecalho = m.headers().cbegin(); cabecalho != m.headers().cend(); ++cabecalho)
        bytes += cabecalho.key().size() + cabecalho.value().size();
    return bytes;
}

void TradutorCSE::slot_processar(pbs::Message m)
{
    protegeOperacao(contexto, "slot_processar", [&] {
        if (descartaSemEquipamento(m))
            return;
        const QByteArray marca = m.header(cabecalhoDoPedido());
        QQueue<pbs::Message> &fila = m_aEscrever[marca];
        if (fila.isEmpty())
            m_vez.enqueue(marca);
        qint64 &naFila = m_bytesAEscrever[marca];
        naFila += tamanhoNaEspera(m);
        fila.enqueue(std::move(m));
        emit esperaDaConexao(marca, naFila);
        agendaEscrita();
    });
}

// A escrita vai para o fim da fila de eventos: os pedidos que já chegaram entram antes nas filas
// das suas conexões, e a escolha da vez os vê.
void TradutorCSE::agendaEscrita()
{
    if (m_escritaAgendada || m_vez.isEmpty() || m_pausaAposEscrita.isActive())
        return;
    m_escritaAgendada = true;
    QMetaObject::invokeMethod(this, &TradutorCSE::escreveNaVez, Qt::QueuedConnection);
}

void TradutorCSE::escreveNaVez()
{
    protegeOperacao(contexto, "escreveNaVez", [&] {
        m_escritaAgendada = false;
        if (m_vez.isEmpty())
            return;
        const QByteArray marca = m_vez.dequeue();
        QQueue<pbs::Message> &fila = m_aEscrever[marca];
        pbs::Message pedido = fila.dequeue();
        qint64 naFila = m_bytesAEscrever.value(marca) - tamanhoNaEspera(pedido);
        if (fila.isEmpty()) {
            m_aEscrever.remove(marca);
            m_bytesAEscrever.remove(marca);
            naFila = 0;
        } else {
            m_bytesAEscrever.insert(marca, naFila);
            m_vez.enqueue(marca);
        }
        emit esperaDaConexao(marca, naFila);
        if (escreveNoEquipamento(std::move(pedido)))
            m_pausaAposEscrita.start();
        else
            agendaEscrita();
    });
}

// Sem equipamento conectado o pedido se perde; o driver esgota o próprio prazo.
bool TradutorCSE::descartaSemEquipamento(const pbs::Message &m)
{
    if (m_estado == Conectado)
        return false;
    loga(3, QStringLiteral("Pedido %1 descartado: equipamento não conectado").arg(QString::fromUtf8(m.code())));
    return true;
}

bool TradutorCSE::escreveNoEquipamento(pbs::Message m)
{
    if (descartaSemEquipamento(m))
        return false;
    const QByteArray marca = m.header(cabecalhoDoPedido());
    m.removeHeader(cabecalhoDoPedido());
    m.setSource("4");
    m.setHeader("IDCC", dados().obtemDado(DadosDoSistema::IdentificadorDoPc).toString().toUtf8());
    // Um pedido grande nunca fica mais de duas vezes na memória: cada forma dele é solta assim
    // que a seguinte existe.
    QByteArray serializado = m.serialize();
    const QByteArray codigo = m.code();
    m = pbs::Message();
    const std::string bytes = serializado.toStdString();
    serializado.clear();
    m_relogioDoPedido.restart();
    m_pedidosSemResposta.append({codigo, marca, QElapsedTimer()});
    m_pedidosSemResposta.last().escrito.start();
    m_timerSilencio.start();
    m_enlace->envia(bytes, m_conexaoAtual);
    return true;
}

void TradutorCSE::timeoutRspMsg()
{
    protegeOperacao(contexto, "timeoutRspMsg", [&] {
        reiniciaItensDoEquipamento();
        loga(2, QStringLiteral("Timeout para recepção da resposta a ultima mensagem"));
        pedeReconexao();
    });
}

void TradutorCSE::quedaConexao()
{
    protegeOperacao(contexto, "quedaConexao", [&] {
        loga(2, QStringLiteral("Recebido sinal de queda na conexao."));
        reiniciaEnlace();
    });
}

// Porta ainda presente, equipamento mudo: tratado como uma queda.
void TradutorCSE::equipamentoEmSilencio()
{
    protegeOperacao(contexto, "equipamentoEmSilencio", [&] {
        loga(3, QStringLiteral("Equipamento sem mandar nada há %1 s com pedido sem resposta; reiniciando o enlace")
                    .arg(m_timerSilencio.interval() / 1000));
        reiniciaEnlace();
    });
}

void TradutorCSE::reiniciaEnlace()
{
    reiniciaItensDoEquipamento();
    pedeReconexao();
}

void TradutorCSE::pedeReconexao()
{
    // O que estava escrito não terá resposta: a fila recomeça com o enlace.
    for (const PedidoEscrito &perdido : qAsConst(m_pedidosSemResposta))
        loga(3, QStringLiteral("Pedido %1 ficou sem resposta do equipamento").arg(QString::fromUtf8(perdido.codigo)));
    m_pedidosSemResposta.clear();
    m_timerSilencio.stop();
    m_enlace->reiniciaConexao();
    m_estado = Desconectado;
    m_timerReconexao.start();
}

void TradutorCSE::serialConectado()
{
    m_estado = Conectado;
    m_timerReconexao.stop();
    dados().atualizaDado(DadosDoSistema::EnlaceDoEquipamento, 1);
    dados().atualizaDado(DadosDoSistema::EquipamentoRespondeu, QStringLiteral("1"));
}

void TradutorCSE::reiniciaItensDoEquipamento()
{
    dados().atualizaDado(DadosDoSistema::EnlaceDoEquipamento, 0);
    dados().atualizaDado(DadosDoSistema::EquipamentoRespondeu, 0);
    for (int item : {20, 19, 18, 15, 17, 16, 13, 12})
        dados().atualizaDado(item, naoDisponivel);
    dados().atualizaDado(DadosDoSistema::StatusAcRecebido, 0);
    dados().atualizaDado(14, naoDisponivel);
}
