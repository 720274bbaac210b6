#include "TradutorCSE.h"

#include "DadosDoSistema.h"
#include "ExigeConexao.h"
#include "IDeviceCom.h"
#include "Loga.h"
#include "PercorreMensagens.h"
#include "ProtegeOperacao.h"

namespace {

const QString contexto = QStringLiteral("TradutorCSE");
constexpr int prazoDeConexaoMs = 1000;
// Depois de cada escrita o equipamento tem esse tempo antes do pedido seguinte. A espera é de um
// temporizador, não de um sono: enquanto ela corre, respostas e pedidos novos seguem andando.
constexpr int pausaAposEscritaMs = 100;
// Quanto os pedidos na fila esperam o enlace voltar depois de um abandono.
constexpr int prazoDoReinicioMs = 5000;
const QString naoDisponivel = QStringLiteral("NA");

void loga(int nivel, const QString &mensagem)
{
    ::loga(nivel, contexto, mensagem);
}

DadosDoSistema &dados()
{
    return DadosDoSistema::instancia();
}

QString texto(const QByteArray &codigo)
{
    return QString::fromUtf8(codigo);
}

// O equipamento descarta sem resposta uma mensagem cujo cabeçalho não passa no reconhecimento
// (por exemplo, maior que o limite): o mesmo reconhecimento, só nos bytes do cabeçalho, diz antes.
bool cabecalhoAceito(const QByteArray &serializado, int tamanhoDoCorpo)
{
    pbs::Message reconhecedor;
    const auto resultado = reconhecedor.parse(serializado.constData(), serializado.size() - tamanhoDoCorpo);
    return resultado == pbs::Message::InProgress || resultado == pbs::Message::MessageReady;
}

} // namespace

TradutorCSE::TradutorCSE(IDeviceCom *enlace)
    : IProcessadorDeMensagens(contexto)
    , m_enlace(enlace)
{
    for (int item = 12; item <= 18; ++item)
        dados().atualizaDado(item, naoDisponivel);

    const auto temporizador = [this](QTimer &timer, int intervalo, void (TradutorCSE::*slot)(), const QString &erro) {
        timer.setInterval(intervalo);
        timer.setSingleShot(true);
        exigeConexao(connect(&timer, &QTimer::timeout, this, slot), contexto, erro);
    };
    temporizador(m_timerReconexao, prazoDeConexaoMs, &TradutorCSE::timeoutRspMsg,
                 QStringLiteral("Falha conectando timeout() para resposta Msg"));
    m_timerReconexao.start();
    temporizador(m_pausaAposEscrita, pausaAposEscritaMs, &TradutorCSE::agendaEscrita,
                 QStringLiteral("Falha conectando timeout() da pausa após a escrita"));
    temporizador(m_timerSilencio, prazoDeSilencioPadraoMs, &TradutorCSE::silencioEsgotado,
                 QStringLiteral("Falha conectando timeout() para silencio do equipamento"));
    temporizador(m_timerMaximo, PrazoDaFuncao::padraoMs(PrazoDaFuncao::Comum), &TradutorCSE::silencioEsgotado,
                 QStringLiteral("Falha conectando timeout() para o prazo da função do pedido"));
    temporizador(m_timerMensagemParada, prazoDeSilencioPadraoMs, &TradutorCSE::mensagemParada,
                 QStringLiteral("Falha conectando timeout() da mensagem parada"));
    temporizador(m_timerDoBloqueio, 0, &TradutorCSE::fimDoBloqueio,
                 QStringLiteral("Falha conectando timeout() do fim do bloqueio de código"));

    exigeConexao(connect(enlace, &IDeviceCom::recebe, this, &TradutorCSE::recebe), contexto,
                 QStringLiteral("Falha conectando recebe()"));
    exigeConexao(connect(enlace, &IDeviceCom::quedaConexao, this, &TradutorCSE::quedaConexao), contexto,
                 QStringLiteral("Falha conectando quedaConexao()"));
    exigeConexao(connect(enlace, &IDeviceCom::novaConexao, this, &TradutorCSE::serialConectado), contexto,
                 QStringLiteral("Falha conectando novaConexao()"));
    m_relogioDoPedido.start();
}

// Um equipamento de verdade pausa no meio de uma resposta longa (o log) pelo mesmo motivo que
// pausa antes dela: a mensagem parada tem o mesmo prazo que o silêncio.
void TradutorCSE::definePrazoDeSilencio(int ms)
{
    m_timerSilencio.setInterval(ms);
    m_timerMensagemParada.setInterval(ms);
}

void TradutorCSE::definePrazoDaClasse(PrazoDaFuncao::Classe classe, int ms)
{
    m_prazoDaClasse.insert(classe, ms);
}

int TradutorCSE::prazoDaFuncao(const QByteArray &codigo) const
{
    const PrazoDaFuncao::Classe classe = PrazoDaFuncao::classe(codigo);
    return m_prazoDaClasse.value(classe, PrazoDaFuncao::padraoMs(classe));
}

void TradutorCSE::recebe(QByteArray dados, QIODevice *conexao)
{
    protegeOperacao(contexto, "recebe", [&] {
        m_bytesRecebidos += dados.size();
        m_conexaoAtual = conexao;
        bool falou = false;
        percorreMensagens(m_reconhecedor, dados, [&](pbs::Message::ParseResult r) {
            falou = falou || r == pbs::Message::MessageReady;
            trataResultado(r);
        });
        // O silêncio conta do último byte de mensagem: uma extração de log grande pode levar
        // minutos chegando, mas um equipamento que só manda lixo é abandonado como um calado.
        if (!m_reconhecedor.isIdle() && !dados.isEmpty()) {
            falou = true;
            m_timerMensagemParada.start();
        } else if (m_reconhecedor.isIdle()) {
            m_timerMensagemParada.stop();
        }
        if (falou)
            equipamentoFalou();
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
    loga(0, QStringLiteral("resposta recebida %1 timestamp %2")
                .arg(texto(m_reconhecedor.code()))
                .arg(m_relogioDoPedido.elapsed()));
    entregaResposta(m_reconhecedor);
}

void TradutorCSE::equipamentoFalou()
{
    if (!m_noEquipamento)
        return;
    m_silencioEsgotado = false;
    m_timerSilencio.start();
    m_timerMaximo.start();
}

// A resposta é do pedido que está no equipamento, qualquer que seja o código: o código só separa
// a resposta atrasada de um pedido abandonado. Ela nunca encontra um pedido do mesmo código no
// equipamento (nenhum é escrito enquanto ela pode chegar), então é descartada sem olhar o corpo.
void TradutorCSE::entregaResposta(pbs::Message resposta)
{
    const QByteArray codigo = resposta.code();
    if (bloqueado(codigo)) {
        m_abandonados.remove(codigo);
        loga(3, QStringLiteral("Resposta %1 atrasada, de pedido abandonado: descartada").arg(texto(codigo)));
        agendaEscrita();
        return;
    }
    if (!m_noEquipamento) {
        loga(3, QStringLiteral("Resposta %1 sem pedido: descartada").arg(texto(codigo)));
        return;
    }
    resposta.defineMarcaDaConexao(m_noEquipamento->marca);
    enviaAoRoteador(resposta);
    concluiPedido();
}

// Passado o prazo da função, a resposta do abandonado não vem mais: os pedidos do código seguem.
bool TradutorCSE::bloqueado(const QByteArray &codigo)
{
    const auto abandonado = m_abandonados.constFind(codigo);
    if (abandonado == m_abandonados.cend())
        return false;
    if (!abandonado->hasExpired())
        return true;
    loga(3, QStringLiteral("Prazo da resposta do pedido %1 abandonado passou: os pedidos %1 voltam a ser escritos")
                .arg(texto(codigo)));
    m_abandonados.erase(abandonado);
    return false;
}

void TradutorCSE::fimDoBloqueio()
{
    protegeOperacao(contexto, "fimDoBloqueio", [&] {
        qint64 proximoMs = -1;
        for (auto abandonado = m_abandonados.cbegin(); abandonado != m_abandonados.cend(); ++abandonado) {
            const qint64 faltaMs = abandonado->remainingTime();
            if (proximoMs < 0 || faltaMs < proximoMs)
                proximoMs = faltaMs;
        }
        if (proximoMs > 0)
            m_timerDoBloqueio.start(int(proximoMs));
        agendaEscrita();
    });
}

void TradutorCSE::concluiPedido()
{
    m_noEquipamento.reset();
    m_silencioEsgotado = false;
    m_timerSilencio.stop();
    m_timerMaximo.stop();
    agendaEscrita();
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
        const QByteArray marca = m.marcaDaConexao();
        // Sem equipamento o pedido se perde na hora, e quem pediu fica sabendo na hora.
        if (m_estado == Desconectado) {
            recusa(marca, QStringLiteral("Pedido %1 descartado: equipamento não conectado").arg(texto(m.code())));
            return;
        }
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

void TradutorCSE::recusa(const QByteArray &marca, const QString &motivo)
{
    loga(3, motivo);
    emit pedidoSemResposta(marca);
}

// A escrita vai para o fim da fila de eventos: os pedidos que já chegaram entram antes nas filas
// das suas conexões, e a escolha da vez os vê. Só um pedido fica no equipamento de cada vez.
void TradutorCSE::agendaEscrita()
{
    if (m_escritaAgendada || m_vez.isEmpty() || m_pausaAposEscrita.isActive() || m_noEquipamento
        || m_estado != Conectado)
        return;
    m_escritaAgendada = true;
    QMetaObject::invokeMethod(this, &TradutorCSE::escreveNaVez, Qt::QueuedConnection);
}

void TradutorCSE::escreveNaVez()
{
    protegeOperacao(contexto, "escreveNaVez", [&] {
        m_escritaAgendada = false;
        if (m_vez.isEmpty() || m_noEquipamento || m_estado != Conectado)
            return;
        std::optional<pbs::Message> pedido = tiraDaVez();
        if (!pedido)
            return;
        // Movido: uma cópia aqui seguraria o corpo enquanto a escrita o serializa.
        if (escreveNoEquipamento(std::move(*pedido)))
            m_pausaAposEscrita.start();
        else
            agendaEscrita();
    });
}

// A primeira conexão na vez cujo próximo pedido não tem o código de um abandonado; as que
// passam guardam o lugar. Nenhuma: nada é escrito até o fim de um bloqueio.
std::optional<pbs::Message> TradutorCSE::tiraDaVez()
{
    int posicao = 0;
    while (posicao < m_vez.size() && bloqueado(m_aEscrever.value(m_vez.at(posicao)).head().code()))
        ++posicao;
    if (posicao == m_vez.size())
        return std::nullopt;
    const QByteArray marca = m_vez.takeAt(posicao);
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
    return pedido;
}

bool TradutorCSE::escreveNoEquipamento(pbs::Message m)
{
    const QByteArray marca = m.marcaDaConexao();
    const QByteArray codigo = m.code();
    m.setSource("4");
    m.setHeader("IDCC", dados().obtemDado(DadosDoSistema::IdentificadorDoPc).toString().toUtf8());
    // Um pedido grande nunca fica mais de duas vezes na memória: cada forma dele é solta assim
    // que a seguinte existe.
    QByteArray serializado = m.serialize();
    const int tamanhoDoCorpo = m.content().size();
    m = pbs::Message();
    if (!cabecalhoAceito(serializado, tamanhoDoCorpo)) {
        recusa(marca, QStringLiteral("Pedido %1 recusado: com as linhas do serviço o cabeçalho passa do limite do equipamento")
                          .arg(texto(codigo)));
        return false;
    }
    const std::string bytes = serializado.toStdString();
    serializado.clear();
    m_relogioDoPedido.restart();
    m_noEquipamento = PedidoNoEquipamento{codigo, marca};
    m_timerMaximo.setInterval(prazoDaFuncao(codigo));
    m_enlace->envia(bytes, m_conexaoAtual);
    // A escrita na serial só volta quando os bytes saíram: o silêncio conta daqui.
    if (m_noEquipamento) {
        m_silencioEsgotado = false;
        m_timerSilencio.start();
        m_timerMaximo.start();
    }
    return true;
}

void TradutorCSE::conexaoEncerrada(QByteArray marca)
{
    protegeOperacao(contexto, "conexaoEncerrada", [&] {
        const auto fila = m_aEscrever.constFind(marca);
        if (fila != m_aEscrever.cend()) {
            loga(2, QStringLiteral("%1 pedido(s) da conexão %2 descartado(s): ela acabou antes da vez deles")
                        .arg(fila->size())
                        .arg(texto(marca)));
            m_aEscrever.erase(fila);
            m_bytesAEscrever.remove(marca);
            m_vez.removeAll(marca);
            emit esperaDaConexao(marca, 0);
        }
        if (!m_noEquipamento || m_noEquipamento->marca != marca)
            return;
        m_noEquipamento->semNinguemEsperando = true;
        if (m_silencioEsgotado)
            abandonaPedido(mensagemDeSilencio());
    });
}

// O silêncio só abandona o pedido sem ninguém esperando; com alguém esperando, só o prazo da função.
void TradutorCSE::silencioEsgotado()
{
    protegeOperacao(contexto, "silencioEsgotado", [&] {
        if (!m_noEquipamento)
            return;
        if (sender() == &m_timerMaximo)
            abandonaPedido(QStringLiteral("Equipamento sem mandar nada há %1 s com o pedido %2 esperando")
                               .arg(m_timerMaximo.interval() / 1000)
                               .arg(texto(m_noEquipamento->codigo)));
        else if (m_noEquipamento->semNinguemEsperando)
            abandonaPedido(mensagemDeSilencio());
        else
            m_silencioEsgotado = true;
    });
}

QString TradutorCSE::mensagemDeSilencio() const
{
    return QStringLiteral("Equipamento sem mandar nada há %1 s e ninguém mais espera o pedido %2")
        .arg(m_timerSilencio.interval() / 1000)
        .arg(texto(m_noEquipamento->codigo));
}

// Equipamento travado ou surdo: o enlace recomeça como depois de uma queda (um equipamento
// congelado volta assim) e o pedido seguinte segue quando ele voltar. A resposta atrasada ainda
// pode chegar: o equipamento tem de novo o prazo da função, contado do abandono.
void TradutorCSE::abandonaPedido(const QString &motivo)
{
    loga(3, motivo + QStringLiteral(": pedido abandonado, reiniciando o enlace"));
    const QByteArray codigo = m_noEquipamento->codigo;
    const int faltaMs = prazoDaFuncao(codigo);
    m_abandonados.insert(codigo, QDeadlineTimer(faltaMs));
    if (!m_timerDoBloqueio.isActive() || m_timerDoBloqueio.remainingTime() > faltaMs)
        m_timerDoBloqueio.start(faltaMs);
    emit pedidoSemResposta(m_noEquipamento->marca);
    m_noEquipamento.reset();
    reiniciaEnlace();
    m_estado = Reiniciando;
    m_inicioDoReinicio.start();
}

void TradutorCSE::mensagemParada()
{
    protegeOperacao(contexto, "mensagemParada", [&] {
        loga(3, QStringLiteral("Mensagem do equipamento parada há %1 s no meio: %2 bytes descartados")
                    .arg(m_timerMensagemParada.interval() / 1000.0)
                    .arg(m_bytesRecebidos));
        m_reconhecedor = pbs::Message();
        m_bytesRecebidos = 0;
    });
}

void TradutorCSE::timeoutRspMsg()
{
    protegeOperacao(contexto, "timeoutRspMsg", [&] {
        reiniciaItensDoEquipamento();
        loga(2, QStringLiteral("Timeout para recepção da resposta a ultima mensagem"));
        // Logo depois de um abandono a fila espera o enlace voltar; passado o prazo, é falta do equipamento.
        const bool reiniciando = m_estado == Reiniciando && !m_inicioDoReinicio.hasExpired(prazoDoReinicioMs);
        if (!reiniciando)
            descartaFila(QStringLiteral("equipamento não conectado"));
        pedeReconexao();
        if (reiniciando)
            m_estado = Reiniciando;
    });
}

void TradutorCSE::quedaConexao()
{
    protegeOperacao(contexto, "quedaConexao", [&] {
        loga(2, QStringLiteral("Recebido sinal de queda na conexao."));
        if (m_noEquipamento)
            recusa(m_noEquipamento->marca,
                   QStringLiteral("Pedido %1 ficou sem resposta do equipamento").arg(texto(m_noEquipamento->codigo)));
        m_noEquipamento.reset();
        descartaFila(QStringLiteral("enlace perdido"));
        reiniciaEnlace();
    });
}

// Sem equipamento, ninguém na fila deve esperar: cada conexão com pedido ali é avisada.
void TradutorCSE::descartaFila(const QString &motivo)
{
    for (auto fila = m_aEscrever.cbegin(); fila != m_aEscrever.cend(); ++fila) {
        recusa(fila.key(), QStringLiteral("%1 pedido(s) da conexão %2 descartado(s): %3")
                               .arg(fila->size())
                               .arg(texto(fila.key()), motivo));
        emit esperaDaConexao(fila.key(), 0);
    }
    m_aEscrever.clear();
    m_bytesAEscrever.clear();
    m_vez.clear();
}

void TradutorCSE::reiniciaEnlace()
{
    reiniciaItensDoEquipamento();
    pedeReconexao();
}

// O que estava pela metade no reconhecedor foi cortado pelo reinício: não engole a próxima resposta.
void TradutorCSE::pedeReconexao()
{
    if (m_noEquipamento)
        recusa(m_noEquipamento->marca,
               QStringLiteral("Pedido %1 ficou sem resposta do equipamento").arg(texto(m_noEquipamento->codigo)));
    m_noEquipamento.reset();
    m_silencioEsgotado = false;
    m_timerSilencio.stop();
    m_timerMaximo.stop();
    m_timerMensagemParada.stop();
    m_reconhecedor = pbs::Message();
    m_bytesRecebidos = 0;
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
    agendaEscrita();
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
