#include "TradutorDRS.h"

#include "DadosDoSistema.h"
#include "ExigeConexao.h"
#include "IDeviceCom.h"
#include "Loga.h"
#include "PercorreMensagens.h"
#include "ProtegeOperacao.h"

namespace {

const QString contexto = QStringLiteral("TradutorDRS");

void loga(int nivel, const QString &mensagem)
{
    ::loga(nivel, contexto, mensagem);
}

} // namespace

TradutorDRS::TradutorDRS(IDeviceCom *enlace)
    : IProcessadorDeMensagens(contexto)
    , m_enlace(enlace)
{
    DadosDoSistema &dados = DadosDoSistema::instancia();
    dados.atualizaDado(DadosDoSistema::StatusAcRecebido, QStringLiteral("UNDEFINED"));
    dados.atualizaDado(DadosDoSistema::VersaoDoDriver, QStringLiteral("NA"));
    exigeConexao(connect(enlace, &IDeviceCom::recebe, this, &TradutorDRS::recebe), contexto,
                 QStringLiteral("Falha conectando recebe()"));
    exigeConexao(connect(enlace, &IDeviceCom::conexaoEncerrada, this, &TradutorDRS::conexaoEncerrada), contexto,
                 QStringLiteral("Falha conectando conexaoEncerrada()"));
}

void TradutorDRS::recebe(QByteArray dados, QIODevice *conexao)
{
    protegeOperacao(contexto, "recebe", [&] {
        pbs::Message &reconhecedor = m_reconhecedores[conexao];
        percorreMensagens(reconhecedor, dados, [&](pbs::Message::ParseResult r) { trataResultado(reconhecedor, r, conexao); });
    });
}

// A conexão que acabou leva a metade de pedido que mandou; o ponteiro pode voltar numa conexão nova.
void TradutorDRS::conexaoEncerrada(QIODevice *conexao)
{
    protegeOperacao(contexto, "conexaoEncerrada", [&] {
        const auto reconhecedor = m_reconhecedores.constFind(conexao);
        if (reconhecedor == m_reconhecedores.cend())
            return;
        if (!reconhecedor->isIdle())
            loga(2, QStringLiteral("erro de parser"));
        m_reconhecedores.erase(reconhecedor);
        if (m_conexaoAtual == conexao)
            m_conexaoAtual = nullptr;
    });
}

void TradutorDRS::trataResultado(const pbs::Message &pedido, pbs::Message::ParseResult resultado, QIODevice *conexao)
{
    if (resultado != pbs::Message::MessageReady) {
        // Os bytes da mensagem quebrada se perdem; o driver esgota o próprio prazo.
        loga(2, QStringLiteral("erro de parser"));
        return;
    }
    DadosDoSistema::instancia().atualizaDado(DadosDoSistema::VersaoDoDriver, QString::fromUtf8(pedido.header("drs-version")));
    m_conexaoAtual = conexao;
    m_codigoDoUltimoPedido = pedido.code();
    m_relogioDoPedido.start();
    enviaAoRoteador(pedido);
    loga(0, QStringLiteral("recebida mensagem PBS %1").arg(QString::fromUtf8(pedido.code())));
}

void TradutorDRS::slot_processar(pbs::Message m)
{
    protegeOperacao(contexto, "slot_processar", [&] { responde(std::move(m)); });
}

void TradutorDRS::responde(pbs::Message m)
{
    // Antes de qualquer pedido inteiro não há a quem responder: nula, a conexão valeria "todas".
    if (!m_conexaoAtual) {
        loga(3, QStringLiteral("Resposta %1 sem pedido: descartada").arg(QString::fromUtf8(m.code())));
        return;
    }
    m.setSource("4");
    const QByteArray bytes = m.serialize();
    // Uma resposta sem pedido antes (relógio nunca iniciado) não tem tempo a medir.
    const qint64 decorridoMs = m_relogioDoPedido.isValid() ? m_relogioDoPedido.elapsed() : -1;
    m_enlace->envia(bytes.toStdString(), m_conexaoAtual);
    loga(0, QStringLiteral("recebida mensagem PBS %1 timeStamp %2")
                .arg(QString::fromUtf8(m_codigoDoUltimoPedido))
                .arg(decorridoMs));
}
