#include "TradutorDRS.h"

#include "DadosDoSistema.h"
#include "ExigeConexao.h"
#include "IDeviceCom.h"
#include "Loga.h"
#include "PercorreMensagens.h"
#include "ProtegeOperacao.h"

#include <algorithm>

namespace {

const QString contexto = QStringLiteral("TradutorDRS");
// Reservas do reconhecedor acima disto são devolvidas quando ele fica sem mensagem pela metade.
constexpr int maiorReservaOciosa = 64 * 1024;
constexpr int maiorIntervaloDaVarreduraMs = 1000;
// O status do aplicativo comercial não tem resposta: não prende a conexão como pedido em curso.
const QByteArray codigoSemResposta = QByteArrayLiteral("EnviarStatusAC");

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
    exigeConexao(connect(&m_varredura, &QTimer::timeout, this, &TradutorDRS::fechaPedidosLentos), contexto,
                 QStringLiteral("Falha conectando timeout() da varredura dos pedidos lentos"));
    definePrazoDoPedido(prazoDoPedidoPadraoMs);
}

void TradutorDRS::definePrazoDoPedido(int ms)
{
    m_prazoDoPedidoMs = ms;
    m_varredura.start(std::min(ms / 4 + 1, maiorIntervaloDaVarreduraMs));
}

void TradutorDRS::recebe(QByteArray dados, QIODevice *conexao)
{
    protegeOperacao(contexto, "recebe", [&] {
        Conexao &estado = m_conexoes[conexao];
        if (estado.marca.isEmpty()) {
            estado.marca = QByteArray::number(++m_ultimaMarca);
            m_conexaoDaMarca.insert(estado.marca, conexao);
        }
        estado.pedaco = std::move(dados);
        estado.posicao = 0;
        consome(conexao, estado);
    });
}

// Reconhece o pedaço da conexão uma mensagem de cada vez. Uma mensagem nova só começa quando o que
// ela pode reservar cabe nos limites; senão o resto fica guardado e a conexão não é lida até a fila
// andar. Com o pedaço todo consumido, a conexão volta a ser lida.
void TradutorDRS::consome(QIODevice *conexao, Conexao &estado)
{
    protegeOperacao(contexto, "consome", [&] {
        while (estado.posicao < estado.pedaco.size()) {
            // As que já esperam vêm antes: só a retomada passa.
            const bool naVez = conexao == m_retomada || m_suspensas.isEmpty();
            if (!emCorpo(estado) && (!naVez || !podeComecarMensagem())) {
                if (conexao == m_retomada) {
                    m_suspensas.prepend(conexao);
                } else if (!estado.aguardando) {
                    m_suspensas.append(conexao);
                    loga(1, QStringLiteral("Conexão %1 com %2 bytes à espera do equipamento: leitura suspensa até a fila andar")
                                .arg(QString::fromUtf8(estado.marca))
                                .arg(emEspera(estado)));
                }
                estado.aguardando = true;
                return;
            }
            estado.posicao = percorreMensagensAte(estado.reconhecedor, estado.pedaco, estado.posicao,
                                                  [&](pbs::Message::ParseResult r) {
                                                      return trataResultado(conexao, estado, r);
                                                  });
            if (estado.reconhecedor.isIdle()) {
                estado.inicioDoPedido.invalidate();
                if (estado.reconhecedor.content().size() > maiorReservaOciosa)
                    estado.reconhecedor = pbs::Message();
            } else if (!estado.inicioDoPedido.isValid()) {
                estado.inicioDoPedido.start();
            }
        }
    });
    if (estado.aguardando && estado.posicao < estado.pedaco.size())
        return;
    // Fora da proteção acima: uma conexão sem licença nunca mais seria lida.
    estado.aguardando = false;
    estado.pedaco.clear();
    estado.posicao = 0;
    m_enlace->retomaLeitura(conexao);
}

// Para depois de cada mensagem fechada: a próxima passa pelos limites antes de começar.
bool TradutorDRS::trataResultado(QIODevice *conexao, Conexao &estado, pbs::Message::ParseResult resultado)
{
    if (resultado != pbs::Message::MessageReady) {
        // Os bytes da mensagem quebrada se perdem; o driver esgota o próprio prazo.
        loga(2, QStringLiteral("erro de parser"));
        return false;
    }
    const pbs::Message &pedido = estado.reconhecedor;
    DadosDoSistema::instancia().atualizaDado(DadosDoSistema::VersaoDoDriver, QString::fromUtf8(pedido.header("drs-version")));
    m_codigoDoUltimoPedido = pedido.code();
    m_relogioDoPedido.start();
    pbs::Message marcado = pedido;
    marcado.defineMarcaDaConexao(estado.marca);
    if (pedido.code() != codigoSemResposta)
        mudaPedidosEmCurso(conexao, estado, +1);
    enviaAoRoteador(marcado);
    loga(0, QStringLiteral("recebida mensagem PBS %1").arg(QString::fromUtf8(pedido.code())));
    return false;
}

void TradutorDRS::mudaPedidosEmCurso(QIODevice *conexao, Conexao &estado, int diferenca)
{
    const bool antes = estado.pedidosEmCurso > 0;
    estado.pedidosEmCurso = std::max(0, estado.pedidosEmCurso + diferenca);
    if (antes != (estado.pedidosEmCurso > 0))
        m_enlace->marcaPedidoEmCurso(conexao, estado.pedidosEmCurso > 0);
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

// Memória que a conexão prende: a reserva do pedido pela metade e os pedidos dela na fila do
// equipamento.
qint64 TradutorDRS::emEspera(const Conexao &estado) const
{
    return pelaMetade(estado) + m_naFila.value(estado.marca);
}

qint64 TradutorDRS::totalEmEspera() const
{
    qint64 total = m_totalNaFila;
    for (const Conexao &estado : m_conexoes)
        total += pelaMetade(estado);
    return total;
}

// Com o cabeçalho completo, o tamanho declarado já está reservado; antes, só o cabeçalho.
qint64 TradutorDRS::pelaMetade(const Conexao &estado)
{
    if (estado.reconhecedor.isIdle())
        return 0;
    return emCorpo(estado) ? estado.reconhecedor.header("content-size").toLongLong() + maiorCabecalho : maiorCabecalho;
}

bool TradutorDRS::emCorpo(const Conexao &estado)
{
    return estado.reconhecedor.isReceivingBody();
}

// O fim do cabeçalho reserva o corpo declarado, até o maior pedido: uma conexão sem cabeçalho
// completo só é lida quando esse tanto cabe. Cada conexão é conferida com as reservas que as
// outras já fizeram, então juntas nunca passam do limite. No corpo, a leitura segue (já reservado).
bool TradutorDRS::podeComecarMensagem() const
{
    return totalEmEspera() + maiorPedido <= limiteTotal;
}

// Na ordem em que pararam: uma conexão que volta logo a encher a fila não passa à frente das outras.
void TradutorDRS::retomaAsQueCabem()
{
    while (!m_suspensas.isEmpty() && podeComecarMensagem()) {
        QIODevice *conexao = m_suspensas.takeFirst();
        const auto estado = m_conexoes.find(conexao);
        if (estado == m_conexoes.end())
            continue;
        m_retomada = conexao;
        consome(conexao, *estado);
        m_retomada = nullptr;
        if (estado->aguardando)
            return;
    }
}

// Um cliente que manda o pedido aos poucos não segura a vaga e a memória para sempre.
void TradutorDRS::fechaPedidosLentos()
{
    protegeOperacao(contexto, "fechaPedidosLentos", [&] {
        for (auto estado = m_conexoes.begin(); estado != m_conexoes.end(); ++estado) {
            if (!estado->inicioDoPedido.isValid() || !estado->inicioDoPedido.hasExpired(m_prazoDoPedidoMs))
                continue;
            loga(3, QStringLiteral("Conexão %1 sem completar o pedido em %2 s: fechada.")
                        .arg(QString::fromUtf8(estado->marca))
                        .arg(m_prazoDoPedidoMs / 1000.0));
            estado->inicioDoPedido.invalidate();
            m_enlace->fechaConexao(estado.key());
        }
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
        const QByteArray marca = estado->marca;
        m_conexaoDaMarca.remove(marca);
        m_suspensas.removeAll(conexao);
        m_conexoes.erase(estado);
        emit conexaoAcabou(marca);
        retomaAsQueCabem();
    });
}

void TradutorDRS::pedidoSemResposta(QByteArray marca)
{
    protegeOperacao(contexto, "pedidoSemResposta", [&] {
        QIODevice *conexao = m_conexaoDaMarca.value(marca);
        if (conexao)
            m_enlace->fechaConexao(conexao);
    });
}

void TradutorDRS::slot_processar(pbs::Message m)
{
    protegeOperacao(contexto, "slot_processar", [&] { responde(std::move(m)); });
}

void TradutorDRS::responde(pbs::Message m)
{
    if (m.marcaDaConexao().isEmpty()) {
        loga(3, QStringLiteral("Resposta %1 sem pedido: descartada").arg(QString::fromUtf8(m.code())));
        return;
    }
    QIODevice *conexao = m_conexaoDaMarca.value(m.marcaDaConexao());
    if (!conexao) {
        loga(3, QStringLiteral("Resposta %1 para conexão já encerrada: descartada").arg(QString::fromUtf8(m.code())));
        return;
    }
    mudaPedidosEmCurso(conexao, m_conexoes[conexao], -1);
    m.setSource("4");
    const QByteArray bytes = m.serialize();
    const qint64 decorridoMs = m_relogioDoPedido.elapsed();
    m_enlace->envia(bytes.toStdString(), conexao);
    loga(0, QStringLiteral("recebida mensagem PBS %1 timeStamp %2")
                .arg(QString::fromUtf8(m_codigoDoUltimoPedido))
                .arg(decorridoMs));
}
