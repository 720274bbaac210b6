#include "TradutorDRS.h"

#include "CabecalhoDoPedido.h"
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
        Conexao &estado = m_conexoes[conexao];
        if (estado.marca.isEmpty()) {
            estado.marca = QByteArray::number(++m_ultimaMarca);
            m_conexaoDaMarca.insert(estado.marca, conexao);
        }
        percorreMensagens(estado.reconhecedor, dados,
                          [&](pbs::Message::ParseResult r) { trataResultado(estado.reconhecedor, r, estado.marca); });
    });
}

// A conexão que acabou leva a metade de pedido que mandou; o ponteiro pode voltar numa conexão
// nova, mas a marca não: uma resposta atrasada para ela não vai para a nova.
void TradutorDRS::conexaoEncerrada(QIODevice *conexao)
{
    protegeOperacao(contexto, "conexaoEncerrada", [&] {
        const auto estado = m_conexoes.constFind(conexao);
        if (estado == m_conexoes.cend())
            return;
        if (!estado->reconhecedor.isIdle())
            loga(2, QStringLiteral("erro de parser"));
        m_conexaoDaMarca.remove(estado->marca);
        m_conexoes.erase(estado);
    });
}

void TradutorDRS::trataResultado(const pbs::Message &pedido, pbs::Message::ParseResult resultado, const QByteArray &marca)
{
    if (resultado != pbs::Message::MessageReady) {
        // Os bytes da mensagem quebrada se perdem; o driver esgota o próprio prazo.
        loga(2, QStringLiteral("erro de parser"));
        return;
    }
    DadosDoSistema::instancia().atualizaDado(DadosDoSistema::VersaoDoDriver, QString::fromUtf8(pedido.header("drs-version")));
    m_codigoDoUltimoPedido = pedido.code();
    m_relogioDoPedido.start();
    pbs::Message marcado = pedido;
    marcado.setHeader(cabecalhoDoPedido(), marca);
    enviaAoRoteador(marcado);
    loga(0, QStringLiteral("recebida mensagem PBS %1").arg(QString::fromUtf8(pedido.code())));
}

void TradutorDRS::slot_processar(pbs::Message m)
{
    protegeOperacao(contexto, "slot_processar", [&] { responde(std::move(m)); });
}

void TradutorDRS::responde(pbs::Message m)
{
    // A marca diz de quem é a resposta. Sem ela não há pedido esperando; nula, a conexão
    // valeria "todas".
    const QByteArray marca = m.header(cabecalhoDoPedido());
    m.removeHeader(cabecalhoDoPedido());
    if (marca.isEmpty()) {
        loga(3, QStringLiteral("Resposta %1 sem pedido: descartada").arg(QString::fromUtf8(m.code())));
        return;
    }
    QIODevice *conexao = m_conexaoDaMarca.value(marca);
    if (!conexao) {
        loga(3, QStringLiteral("Resposta %1 para conexão já encerrada: descartada").arg(QString::fromUtf8(m.code())));
        return;
    }
    m.setSource("4");
    const QByteArray bytes = m.serialize();
    const qint64 decorridoMs = m_relogioDoPedido.elapsed();
    m_enlace->envia(bytes.toStdString(), conexao);
    loga(0, QStringLiteral("recebida mensagem PBS %1 timeStamp %2")
                .arg(QString::fromUtf8(m_codigoDoUltimoPedido))
                .arg(decorridoMs));
}
