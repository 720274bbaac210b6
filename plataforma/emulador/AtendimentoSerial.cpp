#include "AtendimentoSerial.h"

#include "Equipamento.h"
#include "PercorreMensagens.h"
#include "PortaDoEquipamento.h"

#include <QtGlobal>

#include <cstdio>
#include <utility>

AtendimentoSerial::AtendimentoSerial(PortaDoEquipamento *porta, Equipamento *equipamento, int pausaMaximaMs,
                                     int retencaoDeVendaMs, QObject *parent)
    : QObject(parent)
    , m_porta(porta)
    , m_equipamento(equipamento)
{
    m_pausa.setSingleShot(true);
    m_pausa.setInterval(pausaMaximaMs);
    connect(&m_pausa, &QTimer::timeout, this, &AtendimentoSerial::descartaMensagemParada);
    m_retencao.setSingleShot(true);
    m_retencao.setInterval(retencaoDeVendaMs);
    connect(&m_retencao, &QTimer::timeout, this, &AtendimentoSerial::entregaRetida);
    connect(m_porta, &PortaDoEquipamento::recebe, this, &AtendimentoSerial::recebe);
}

void AtendimentoSerial::recebe(const QByteArray &dados)
{
    percorreMensagens(m_recepcao, dados, [this](pbs::Message::ParseResult resultado) {
        if (resultado == pbs::Message::MessageReady) {
            atende(m_recepcao);
        } else if (resultado == pbs::Message::ChecksumError) {
            // O cabeçalho chegou inteiro: quem pediu recebe o erro do comando em vez de esperar à toa.
            qWarning("emulador-sat: mensagem %s com CRC errado", m_recepcao.code().constData());
            responde(m_recepcao.code(), QByteArray());
        } else {
            qWarning("emulador-sat: bytes descartados: cabeçalho de mensagem inválido");
        }
    });
    // Só uma mensagem pela metade espera o resto; entre mensagens o silêncio não tem limite.
    if (m_recepcao.isIdle())
        m_pausa.stop();
    else
        m_pausa.start();
}

// Como no equipamento: sem isso, o corpo que não veio engoliria os pedidos seguintes, e quem
// espera do outro lado não teria mais resposta.
void AtendimentoSerial::descartaMensagemParada()
{
    qWarning("emulador-sat: mensagem incompleta descartada depois de %d ms sem bytes", m_pausa.interval());
    m_recepcao = pbs::Message();
}

void AtendimentoSerial::atende(pbs::Message pedido)
{
    // Um corpo comprimido que não se descomprime vira corpo ilegível: "Erro desconhecido".
    if (pedido.isCompressed() && pedido.uncompress() != 0)
        pedido.setContent(QByteArray());
    responde(pedido.code(), pedido.content());
}

void AtendimentoSerial::responde(const QByteArray &codigo, const QByteArray &corpo)
{
    if (m_retencao.isActive()) {
        m_aguardando.append(Pedido{codigo, corpo});
        return;
    }
    pbs::Message resposta;
    resposta.setCode(codigo);
    resposta.setSource(m_equipamento->estado().mfe ? QByteArrayLiteral("MFE") : QByteArrayLiteral("SAT"));
    resposta.setContent(m_equipamento->responde(codigo, corpo));
    if (!m_equipamento->erroDeGravacao().isEmpty())
        qWarning("emulador-sat: %s", qPrintable(m_equipamento->erroDeGravacao()));
    const bool venda = codigo == "EnviarDadosVenda" || codigo == "CancelarUltimaVenda";
    if (!venda || m_retencao.interval() == 0) {
        m_porta->escreve(resposta.serialize());
        return;
    }
    // O aviso sai quando o CF-e já foi emitido e o estado gravado: é a janela que um teste corta.
    m_respostaRetida = resposta.serialize();
    std::fprintf(stderr, "emulador-sat: resposta de %s da sessão %s retida por %d ms\n", codigo.constData(),
                 resposta.content().split('|').first().constData(), m_retencao.interval());
    std::fflush(stderr);
    m_retencao.start();
}

void AtendimentoSerial::entregaRetida()
{
    m_porta->escreve(std::exchange(m_respostaRetida, QByteArray()));
    std::fprintf(stderr, "emulador-sat: resposta retida entregue\n");
    std::fflush(stderr);
    while (!m_aguardando.isEmpty() && !m_retencao.isActive()) {
        const Pedido pedido = m_aguardando.takeFirst();
        responde(pedido.codigo, pedido.corpo);
    }
}
