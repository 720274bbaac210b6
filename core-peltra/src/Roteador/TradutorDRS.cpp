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
        descartaMetadeDeOutraConexao(conexao);
        m_conexaoDoReconhecedor = conexao;
        percorreMensagens(m_reconhecedor, dados, [this](pbs::Message::ParseResult r) { trataResultado(r); });
    });
}

// Um pedido pela metade, de um cliente que caiu ou parou no meio, não se completa com os bytes de
// outra conexão: juntar os dois perderia também o pedido novo.
void TradutorDRS::descartaMetadeDeOutraConexao(QIODevice *conexao)
{
    if (m_reconhecedor.isIdle() || m_conexaoDoReconhecedor == conexao)
        return;
    loga(2, QStringLiteral("erro de parser"));
    m_reconhecedor = pbs::Message();
}

// A conexão que acabou pode renascer no mesmo endereço: a metade dela sai já, não na próxima leitura.
void TradutorDRS::conexaoEncerrada(QIODevice *conexao)
{
    protegeOperacao(contexto, "conexaoEncerrada", [&] {
        if (conexao != m_conexaoDoReconhecedor)
            return;
        descartaMetadeDeOutraConexao(nullptr);
        m_conexaoDoReconhecedor = nullptr;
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
    // A resposta volta a quem mandou o último pedido inteiro: bytes soltos de outra conexão (lixo,
    // a metade de um cliente que caiu, lidos antes ou depois) não a desviam.
    m_conexaoAtual = m_conexaoDoReconhecedor;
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
                .arg(QString::fromUtf8(m_reconhecedor.code()))
                .arg(decorridoMs));
}
