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

// Reconhece o pedaço da conexão uma mensagem de cada vez. Uma mensagem nova só começa quando um
// pedido comum cabe nos limites e a conexão não tem pedidos demais à espera; um corpo grande só é
// lido quando cabe sem tomar a reserva dos comuns. Senão o resto fica guardado e a conexão não é
// lida até a fila andar. Com o pedaço todo consumido, a conexão volta a ser lida.
void TradutorDRS::consome(QIODevice *conexao, Conexao &estado)
{
    protegeOperacao(contexto, "consome", [&] {
        estado.suspensao = Lida;
        while (estado.posicao < estado.pedaco.size()) {
            if (suspende(conexao, estado))
                return;
            const bool ociosaAntes = estado.reconhecedor.isIdle();
            if (!ociosaAntes && !estado.inicioDoPedido.isValid())
                estado.inicioDoPedido.start();
            // Fora do corpo, no máximo um cabeçalho de cada vez: um corpo grande ainda sem lugar
            // não é lido além de uns poucos bytes.
            const int fim = emCorpo(estado) ? estado.pedaco.size()
                                            : int(std::min<qint64>(estado.pedaco.size(), estado.posicao + maiorCabecalho));
            estado.posicao = percorreMensagensAte(estado.reconhecedor, QByteArray::fromRawData(estado.pedaco.constData(), fim),
                                                  estado.posicao, [&](pbs::Message::ParseResult r) {
                                                      return trataResultado(conexao, estado, r);
                                                  });
            if (estado.reconhecedor.isIdle()) {
                estado.inicioDoPedido.invalidate();
                estado.decorridoAntesDaSuspensaoMs = 0;
                estado.corpoGrandeAceito = false;
                if (estado.reconhecedor.content().size() > maiorReservaOciosa)
                    estado.reconhecedor = pbs::Message();
            } else if (!estado.inicioDoPedido.isValid()) {
                estado.inicioDoPedido.start();
            }
            if (ociosaAntes != estado.reconhecedor.isIdle())
                informaOEnlace(conexao, estado);
        }
        // O pedaço acabou no meio de um corpo grande ainda sem lugar: não lê mais dele.
        if (!estado.reconhecedor.isIdle())
            suspende(conexao, estado);
    });
    if (estado.suspensao != Lida)
        return;
    // Fora da proteção acima: uma conexão sem licença nunca mais seria lida.
    estado.pedaco.clear();
    estado.posicao = 0;
    m_enlace->retomaLeitura(conexao);
}

// Verdadeiro quando a conexão deixa de ser lida aqui; ela entra na lista de espera do motivo
// (a que é retomada volta ao começo da lista, as outras vão para o fim).
bool TradutorDRS::suspende(QIODevice *conexao, Conexao &estado)
{
    QList<QIODevice *> *lista = nullptr;
    if (estado.reconhecedor.isIdle()) {
        if (estado.pedidosEmCurso >= maximoDePedidosEmEspera) {
            estado.suspensao = FilaCheia;
            return true;
        }
        // As que já esperam vêm antes: só a retomada passa.
        if ((conexao == m_retomada || m_suspensas.isEmpty()) && podeComecarMensagem())
            return false;
        estado.suspensao = SemMemoria;
        lista = &m_suspensas;
        if (conexao != m_retomada)
            loga(1, QStringLiteral("Conexão %1 com %2 bytes à espera do equipamento: leitura suspensa até a fila andar")
                        .arg(QString::fromUtf8(estado.marca))
                        .arg(emEspera(estado)));
    } else {
        if (!esperaCorpoGrande(estado) || estado.corpoGrandeAceito)
            return false;
        if ((conexao == m_retomada || m_corposEmEspera.isEmpty()) && cabeOCorpoGrande(estado)) {
            estado.corpoGrandeAceito = true;
            estado.tempoDoCorpoMs = 0;
            // Uma reserva só, do tamanho declarado: crescer aos poucos deixaria buracos na memória.
            estado.reconhecedor.reserveBody();
            return false;
        }
        estado.suspensao = CorpoGrande;
        lista = &m_corposEmEspera;
        if (conexao != m_retomada)
            loga(1, QStringLiteral("Conexão %1 declarou um corpo de %2 bytes: leitura suspensa até ele caber sem tomar a reserva dos pedidos comuns")
                        .arg(QString::fromUtf8(estado.marca), QString::fromUtf8(estado.reconhecedor.header("content-size"))));
    }
    // O relógio do pedido para enquanto a própria ponte não lê a conexão.
    if (estado.inicioDoPedido.isValid()) {
        estado.decorridoAntesDaSuspensaoMs += estado.inicioDoPedido.elapsed();
        estado.inicioDoPedido.invalidate();
    }
    if (conexao == m_retomada)
        lista->prepend(conexao);
    else
        lista->append(conexao);
    return true;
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
    const int antes = estado.pedidosEmCurso;
    estado.pedidosEmCurso = std::max(0, estado.pedidosEmCurso + diferenca);
    if (antes != estado.pedidosEmCurso)
        informaOEnlace(conexao, estado);
    if (estado.suspensao == FilaCheia && estado.pedidosEmCurso < maximoDePedidosEmEspera)
        consome(conexao, estado);
}

// O enlace escolhe quem dá a vaga a uma conexão nova por isto.
void TradutorDRS::informaOEnlace(QIODevice *conexao, const Conexao &estado)
{
    m_enlace->informaPedidos(conexao, estado.pedidosEmCurso, !estado.reconhecedor.isIdle());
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

// Com o cabeçalho completo, o tamanho declarado conta; antes, só o cabeçalho. O corpo grande
// ainda sem lugar conta só o que já chegou dele (a reserva do reconhecedor acompanha os bytes).
qint64 TradutorDRS::pelaMetade(const Conexao &estado)
{
    if (estado.reconhecedor.isIdle())
        return 0;
    if (!emCorpo(estado))
        return maiorCabecalho;
    if (esperaCorpoGrande(estado) && !estado.corpoGrandeAceito)
        return maiorCabecalho + estado.reconhecedor.content().size();
    return estado.reconhecedor.header("content-size").toLongLong() + maiorCabecalho;
}

bool TradutorDRS::emCorpo(const Conexao &estado)
{
    return estado.reconhecedor.isReceivingBody();
}

bool TradutorDRS::esperaCorpoGrande(const Conexao &estado)
{
    return emCorpo(estado) && estado.reconhecedor.header("content-size").toLongLong() > maiorCorpoComum;
}

// Cada conexão é conferida com as reservas que as outras já fizeram, então juntas nunca passam do
// limite. Começar uma mensagem pede lugar para um pedido comum.
bool TradutorDRS::podeComecarMensagem() const
{
    return totalEmEspera() + maiorCabecalho + maiorCorpoComum <= limiteTotal;
}

// O corpo grande entra se, com ele, ainda sobra a reserva dos pedidos comuns.
bool TradutorDRS::cabeOCorpoGrande(const Conexao &estado) const
{
    const qint64 declarado = estado.reconhecedor.header("content-size").toLongLong() + maiorCabecalho;
    return totalEmEspera() - pelaMetade(estado) + declarado + reservaDosComuns <= limiteTotal;
}

// Na ordem em que pararam: uma conexão que volta logo a encher a fila não passa à frente das
// outras. Os corpos grandes já começados vêm antes das mensagens por começar.
void TradutorDRS::retomaAsQueCabem()
{
    for (QList<QIODevice *> *lista : {&m_corposEmEspera, &m_suspensas}) {
        const Suspensao motivo = lista == &m_suspensas ? SemMemoria : CorpoGrande;
        while (!lista->isEmpty()) {
            QIODevice *conexao = lista->first();
            const auto estado = m_conexoes.find(conexao);
            if (estado == m_conexoes.end()) {
                lista->removeFirst();
                continue;
            }
            if (motivo == SemMemoria ? !podeComecarMensagem() : !cabeOCorpoGrande(*estado))
                break;
            lista->removeFirst();
            m_retomada = conexao;
            consome(conexao, *estado);
            m_retomada = nullptr;
            if (estado->suspensao == motivo)
                break;
        }
    }
}

// Um cliente que manda o pedido aos poucos não segura a vaga e a memória para sempre.
void TradutorDRS::fechaPedidosLentos()
{
    protegeOperacao(contexto, "fechaPedidosLentos", [&] {
        const qint64 passouMs = m_ultimaVarredura.isValid() ? std::min<qint64>(m_ultimaVarredura.restart(), m_varredura.interval()) : 0;
        m_ultimaVarredura.start();
        for (auto estado = m_conexoes.begin(); estado != m_conexoes.end(); ++estado) {
            if (estado->corpoGrandeAceito)
                estado->tempoDoCorpoMs += passouMs;
            if (!lenta(*estado))
                continue;
            estado->inicioDoPedido.invalidate();
            m_enlace->fechaConexao(estado.key());
        }
    });
}

// O relógio só corre com a conexão sendo lida.
bool TradutorDRS::lenta(const Conexao &estado) const
{
    if (!estado.inicioDoPedido.isValid())
        return false;
    const QString marca = QString::fromUtf8(estado.marca);
    if (estado.decorridoAntesDaSuspensaoMs + estado.inicioDoPedido.elapsed() > m_prazoDoPedidoMs) {
        loga(3, QStringLiteral("Conexão %1 sem completar o pedido em %2 s: fechada.").arg(marca).arg(m_prazoDoPedidoMs / 1000.0));
        return true;
    }
    if (!estado.corpoGrandeAceito || estado.tempoDoCorpoMs <= carenciaDoCorpoMs)
        return false;
    const qint64 minimo = menorTaxaDoCorpoPorSegundo * (estado.tempoDoCorpoMs - carenciaDoCorpoMs) / 1000;
    if (estado.reconhecedor.content().size() >= minimo)
        return false;
    loga(3, QStringLiteral("Conexão %1 mandando um corpo de %2 bytes a menos de %3 KiB/s: fechada.")
                .arg(marca, QString::fromUtf8(estado.reconhecedor.header("content-size")))
                .arg(menorTaxaDoCorpoPorSegundo / 1024));
    return true;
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
        m_corposEmEspera.removeAll(conexao);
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
