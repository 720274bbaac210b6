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
// O maior pedido que o reconhecedor aceita: corpo de 20 MiB e o cabeçalho.
constexpr qint64 maiorCabecalho = 4096;
constexpr qint64 maiorPedido = 20 * 1024 * 1024 + maiorCabecalho;
// O que cada conexão pode deixar à espera do equipamento (um pedido na fila e o começo do seguinte)
// e o que todas juntas podem. Além disso a conexão não é lida até a fila andar.
constexpr qint64 limitePorConexao = maiorPedido + maiorPedido / 2;
constexpr qint64 limiteTotal = 3 * maiorPedido;
// Reservas do reconhecedor acima disto são devolvidas quando ele fica sem mensagem pela metade.
constexpr int maiorReservaOciosa = 64 * 1024;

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
        if (estado.reconhecedor.isIdle() && estado.reconhecedor.content().size() > maiorReservaOciosa)
            estado.reconhecedor = pbs::Message();
    });
    // Fora da proteção acima: uma conexão sem licença nunca mais seria lida.
    protegeOperacao(contexto, "recebe", [&] {
        const auto estado = m_conexoes.find(conexao);
        if (estado == m_conexoes.end())
            return;
        estado->aguardando = true;
        retomaAsQueCabem();
        if (estado->aguardando)
            loga(1, QStringLiteral("Conexão %1 com %2 bytes à espera do equipamento: leitura suspensa até a fila andar")
                        .arg(QString::fromUtf8(estado->marca))
                        .arg(emEspera(*estado)));
    });
}

void TradutorDRS::esperaNoEquipamento(QByteArray marca, qint64 bytes)
{
    protegeOperacao(contexto, "esperaNoEquipamento", [&] {
        m_totalNaFila += bytes - m_naFila.value(marca);
        if (bytes > 0)
            m_naFila.insert(marca, bytes);
        else
            m_naFila.remove(marca);
        retomaAsQueCabem();
    });
}

// Memória que a conexão prende: a reserva do pedido pela metade (o tamanho declarado já é
// reservado) e os pedidos dela na fila do equipamento.
qint64 TradutorDRS::emEspera(const Conexao &estado) const
{
    return pelaMetade(estado) + m_naFila.value(estado.marca);
}

qint64 TradutorDRS::pelaMetade(const Conexao &estado)
{
    if (estado.reconhecedor.isIdle())
        return 0;
    return estado.reconhecedor.header("content-size").toLongLong() + maiorCabecalho;
}

// Acima do limite total sem nada na fila, o que ocupa a memória são pedidos pela metade: um deles
// segue chegando, e, completo, vai para a fila, que anda. Sem isso todas esperariam para sempre.
QIODevice *TradutorDRS::primeiraComPedidoPelaMetade() const
{
    for (auto estado = m_conexoes.cbegin(); estado != m_conexoes.cend(); ++estado) {
        if (!estado->reconhecedor.isIdle() && !m_naFila.contains(estado->marca))
            return estado.key();
    }
    return nullptr;
}

bool TradutorDRS::podeLer(QIODevice *conexao, const Conexao &estado) const
{
    if (emEspera(estado) >= limitePorConexao)
        return false;
    qint64 total = m_totalNaFila;
    for (const Conexao &estado : m_conexoes)
        total += pelaMetade(estado);
    return total < limiteTotal || conexao == primeiraComPedidoPelaMetade();
}

void TradutorDRS::retomaAsQueCabem()
{
    for (auto estado = m_conexoes.begin(); estado != m_conexoes.end(); ++estado) {
        if (estado->aguardando && podeLer(estado.key(), *estado)) {
            estado->aguardando = false;
            m_enlace->retomaLeitura(estado.key());
        }
    }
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
        retomaAsQueCabem();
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
