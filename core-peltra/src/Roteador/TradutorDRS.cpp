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
}

void TradutorDRS::recebe(QByteArray dados, QIODevice *conexao)
{
    protegeOperacao(contexto, "recebe", [&] {
        m_conexaoAtual = conexao;
        percorreMensagens(m_reconhecedor, dados, [this](pbs::Message::ParseResult r) { trataResultado(r); });
    });
}

void TradutorDRS::trataResultado(pbs::Message::ParseResult resultado)
{
    if (resultado != pbs::Message::MessageReady) {
        // Os bytes da mensagem quebrada se perdem; o driver esgota o próprio prazo.
        loga(2, QStringLiteral("erro de parser"));
        return;
    }
    DadosDoSistema::instancia().atualizaDado(DadosDoSistema::VersaoDoDriver,
                                             QString::fromUtf8(m_reconhecedor.header("drs-version")));
    m_relogioDoPedido.start();
    enviaAoRoteador(m_reconhecedor);
    loga(0, QStringLiteral("recebida mensagem PBS %1").arg(QString::fromUtf8(m_reconhecedor.code())));
}

void TradutorDRS::slot_processar(pbs::Message m)
{
    protegeOperacao(contexto, "slot_processar", [&] { responde(std::move(m)); });
}

void TradutorDRS::responde(pbs::Message m)
{
    m.setSource("4");
    const QByteArray bytes = m.serialize();
    // Uma resposta sem pedido antes (relógio nunca iniciado) não tem tempo a medir.
    const qint64 decorridoMs = m_relogioDoPedido.isValid() ? m_relogioDoPedido.elapsed() : -1;
    m_enlace->envia(bytes.toStdString(), m_conexaoAtual);
    loga(0, QStringLiteral("recebida mensagem PBS %1 timeStamp %2")
                .arg(QString::fromUtf8(m_reconhecedor.code()))
                .arg(decorridoMs));
}
