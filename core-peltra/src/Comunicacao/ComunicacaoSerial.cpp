/*
 * Keeps the serial link to the device: chooses a port, opens it, watches its presence and reopens
 * it after loss. m_timerAbertura drives opening: each tick creates the QSerialPort or attempts an
 * open, whichever is pending. m_timerVerificacao checks presence every second and emits
 * quedaConexao on loss. envia reopens an open port and then queues the bytes to slot_envia. Port
 * access takes m_mutex with a 50 ms deadline; a missed lock is logged and the operation continues.
 */
#include "ComunicacaoSerial.h"

#include "EnumeradorDePortas.h"
#include "Loga.h"
#include "ProtegeOperacao.h"
#include "TravaComPrazo.h"

#include <QFileInfo>
#include <QSerialPort>

#include <algorithm>

namespace {

const QString contexto = QStringLiteral("ComunicacaoSerial");
constexpr int prazoDoMutexMs = 50;
// Each slice is followed by flush(), so output starts while the rest is still being queued.
constexpr int maiorPedacoEscrito = 511;
// A 38400 baud um pedaço de 511 bytes sai em 133 ms: segundos sem sair nada é porta travada.
constexpr int prazoSemEscritaMs = 3000;
// Além disto no buffer da porta, a escrita espera sair: um pedido grande não fica copiado inteiro
// ali enquanto a porta o leva.
constexpr qint64 maiorEsperaNaPorta = 64 * 1024;

void loga(int nivel, const QString &mensagem)
{
    ::loga(nivel, contexto, mensagem);
}

// Logs at level 5, then aborts through qFatal; used for signal connections the constructor cannot
// do without.
void falhaFatal(const QString &logada, const char *fatal)
{
    loga(5, logada);
    qFatal("%s", fatal);
}

} // namespace

// A null enumerator falls back to the system one, so tests can supply their own port list. Only
// the verification timer starts here; reiniciaConexao or a failed open starts the opening timer.
ComunicacaoSerial::ComunicacaoSerial(std::unique_ptr<IEnumeradorDePortas> enumerador)
    : m_enumerador(enumerador ? std::move(enumerador) : std::make_unique<EnumeradorDePortas>())
    , m_relato(contexto)
{
    registraTipoStdString(contexto);
    if (!connect(this, &ComunicacaoSerial::signal_envia, this, &ComunicacaoSerial::slot_envia))
        falhaFatal(QStringLiteral("Falha conectando a signal_envia()"), "[ComunicacaoSerial] Falha conectando signal_envia()");

    m_timerAbertura.setInterval(m_intervaloAbertura);
    if (!connect(&m_timerAbertura, &QTimer::timeout, this, &ComunicacaoSerial::timeoutAbrirCanal))
        falhaFatal(QStringLiteral("Falha conectando timeout() para abertura da serial"),
                   "[ComunicacaoSerial] Falha conectando timeout()");

    m_timerVerificacao.setInterval(1000);
    if (!connect(&m_timerVerificacao, &QTimer::timeout, this, &ComunicacaoSerial::timeoutVerificaSerial))
        falhaFatal(QStringLiteral("Falha conectando timeout() para verificacao da serial"),
                   "[ComunicacaoSerial] Falha conectando timeout() para verificacao da serial");
    m_timerVerificacao.start();
}

// Closing first, then deleting explicitly; as a child of this, the port is removed from the
// children list and not deleted twice.
ComunicacaoSerial::~ComunicacaoSerial()
{
    fechaCanal();
    delete m_porta;
}

// The new rate applies at the next open; a port already open keeps its current rate.
void ComunicacaoSerial::defineVelocidade(int baud)
{
    m_velocidade = baud;
    m_aberturaPendente = true;
}

void ComunicacaoSerial::definePortaFixa(const QString &caminho)
{
    m_portaFixa = caminho;
}

void ComunicacaoSerial::envia(const std::string &dados, QIODevice *conexao)
{
    // Reabrir antes de cada pedido limpa o estado da porta. O que já chegou não vai junto: com
    // pedidos em sequência, é a resposta de um pedido anterior, e perdê-la deixaria quem a pediu
    // sem nada. O que não for mensagem o reconhecedor do tradutor pula.
    if (m_porta && m_porta->isOpen()) {
        // Também o que ainda está no sistema, não só o que a porta já leu (a espera sem prazo
        // entrega o que houver por readyRead).
        m_porta->waitForReadyRead(0);
        if (m_porta->bytesAvailable() > 0)
            readSerial();
        m_porta->close();
        m_porta->clearError();
        // O caminho pode existir sem ser a porta (outro programa a tomou, o link aponta para
        // outra coisa): a reabertura que falha é perda do enlace, e o ciclo de reabertura a trata.
        if (!m_porta->open(QIODevice::ReadWrite)) {
            loga(3, QStringLiteral("Falha reabrindo serial: %1").arg(m_nomePorta));
            emit quedaConexao();
            return;
        }
    }
    // Also reached when there is no port or it is closed: slot_envia then discards the data or
    // logs a write error.
    emit signal_envia(dados, conexao);
}

// Keeps the QSerialPort object; the timer's next ticks reopen it because the opening is marked
// pending.
void ComunicacaoSerial::reiniciaConexao()
{
    loga(3, QStringLiteral("Reiniciando canal %1").arg(nomeParaLog()));
    fechaCanal();
    m_aberturaPendente = true;
    iniciaTimerDeAbertura();
}

// Replaces any previous port with a new one wired to readSerial and clears both pending flags. The
// timer's next tick therefore stops it, unless something marks an opening pending again.
void ComunicacaoSerial::iniciaSerial()
{
    protegeOperacao(contexto, "iniciaSerial", [&] {
        TravaComPrazo trava(m_mutex, prazoDoMutexMs);
        if (!trava.obtida())
            loga(2, QStringLiteral("timeout obtendo mutex em iniciaSerial()"));
        delete m_porta;
        m_porta = new QSerialPort(this);
        m_aberturaPendente = false;
        if (!connect(m_porta, &QSerialPort::readyRead, this, &ComunicacaoSerial::readSerial))
            loga(5, QStringLiteral("Falha conectando a readyRead()"));
        m_criacaoPendente = false;
    });
}

// Entre várias portas do equipamento, a usada há mais tempo vem primeiro.
QString ComunicacaoSerial::buscaPorta()
{
    if (!m_portaFixa.isEmpty())
        return m_portaFixa;

    QStringList candidatas;
    const auto presentes = m_enumerador->portas();
    for (const PortaSerialEncontrada &porta : presentes) {
        if (!porta.ehOEquipamento())
            continue;
        // Ports never seen before join the known list with use 0, so they sort ahead of any port
        // already used.
        candidatas << porta.localizacao;
        const bool conhecida = std::any_of(m_portasConhecidas.cbegin(), m_portasConhecidas.cend(),
                                           [&porta](const PortaConhecida &p) { return p.localizacao == porta.localizacao; });
        if (!conhecida)
            m_portasConhecidas.append({porta.localizacao, 0});
    }

    // The stable sort keeps discovery order among ties. Example: known A(3), B(0), C(5), with A
    // and C present, sorts to B, A, C. B is absent, so A is chosen and gets the next counter
    // value, 6, placing it behind C.
    std::stable_sort(m_portasConhecidas.begin(), m_portasConhecidas.end(),
                     [](const PortaConhecida &a, const PortaConhecida &b) { return a.ultimoUso < b.ultimoUso; });
    for (PortaConhecida &conhecida : m_portasConhecidas) {
        if (candidatas.contains(conhecida.localizacao)) {
            conhecida.ultimoUso = ++m_contadorDeUso;
            return conhecida.localizacao;
        }
    }
    m_relato.semEscolha(presentes);
    return QString();
}

// The port is looked up before the lock is taken, and a port already open is left untouched. Any
// failed open restarts the opening timer, including one where the search returned an empty path.
void ComunicacaoSerial::abreCanal()
{
    protegeOperacao(contexto, "abreCanal", [&] {
        if (!m_porta)
            iniciaSerial();
        const QString localizacao = buscaPorta();

        TravaComPrazo trava(m_mutex, prazoDoMutexMs);
        if (!trava.obtida())
            loga(2, QStringLiteral("timeout obtendo mutex em abrirCanalInterno"));
        if (m_porta->isOpen()) {
            loga(3, QStringLiteral("Tentou abrir porta já aberta: %1").arg(m_nomePorta));
            return;
        }

        m_porta->setPortName(localizacao);
        if (!m_porta->setBaudRate(m_velocidade))
            loga(3, QStringLiteral("Falha %1 em setBaudRate() de %2").arg(m_porta->error()).arg(localizacao));

        if (!localizacao.isEmpty() && m_porta->open(QIODevice::ReadWrite)) {
            m_nomePorta = localizacao;
            m_relato.aberta();
            emit novaConexao();
            loga(0, QStringLiteral("Porta serial: %1 aberta").arg(m_nomePorta));
            m_aberturaPendente = false;
        } else {
            // Sem porta escolhida, a busca já disse por quê.
            if (!localizacao.isEmpty())
                m_relato.falhaAoAbrir(localizacao, m_porta->error(), m_porta->errorString());
            m_aberturaPendente = true;
            iniciaTimerDeAbertura();
        }
    });
}

void ComunicacaoSerial::fechaCanal()
{
    protegeOperacao(contexto, "fechaCanal", [&] {
        if (!m_porta) {
            loga(0, QStringLiteral("Fechando Porta serial ainda não instanciada"));
            return;
        }
        loga(0, QStringLiteral("Fechando Porta serial: %1").arg(m_nomePorta));
        TravaComPrazo trava(m_mutex, prazoDoMutexMs);
        if (!trava.obtida())
            loga(2, QStringLiteral("timeout obtendo mutex em fechaCanal()"));
        if (m_porta->isOpen()) {
            m_porta->close();
            m_porta->clearError();
        } else {
            loga(3, QStringLiteral("Tentou fechar porta não aberta: %1").arg(m_nomePorta));
        }
    });
}

// Each tick does one step: create the port, or else try to open it. With neither pending, the
// timer stops itself.
void ComunicacaoSerial::timeoutAbrirCanal()
{
    if (m_criacaoPendente) {
        iniciaSerial();
    } else if (m_aberturaPendente) {
        abreCanal();
    } else {
        loga(2, QStringLiteral("timeoutAbrirCanal(): Canal serial já estava aberto: %1").arg(nomeParaLog()));
        m_timerAbertura.stop();
    }
}

// quedaConexao is emitted once per transition from OK to missing. m_canalOk starts false, so
// nothing is emitted before the port is first seen. Presence means listed or existing, not open.
void ComunicacaoSerial::timeoutVerificaSerial()
{
    if (m_porta) {
        const bool presente = portaPresente();
        if (presente && !m_canalOk) {
            loga(1, QStringLiteral("timeoutVerificaSerial(): Canal ficou OK"));
            m_canalOk = true;
        } else if (!presente && m_canalOk) {
            loga(2, QStringLiteral("timeoutVerificaSerial(): Canal ficou NOK"));
            m_canalOk = false;
            emit quedaConexao();
        }
    } else if (m_canalOk) {
        loga(2, QStringLiteral("timeoutVerificaSerial(): Canal ficou indisponivel"));
        m_canalOk = false;
        emit quedaConexao();
    }
}

// Uma porta fixa (pseudo-terminal, link) não aparece na lista do sistema: vale o caminho.
bool ComunicacaoSerial::portaPresente() const
{
    if (!m_portaFixa.isEmpty())
        return QFileInfo::exists(m_portaFixa);
    // Compared with m_nomePorta, which only a successful open sets.
    const auto presentes = m_enumerador->portas();
    return std::any_of(presentes.cbegin(), presentes.cend(),
                       [this](const PortaSerialEncontrada &p) { return p.localizacao == m_nomePorta; });
}

// Reads under the lock and emits after releasing it, so receivers never run while m_mutex is held.
// envia also calls this directly to pass on bytes before reopening.
void ComunicacaoSerial::readSerial()
{
    protegeOperacao(contexto, "readSerial", [&] {
        QByteArray bytes;
        {
            TravaComPrazo trava(m_mutex, prazoDoMutexMs);
            if (!trava.obtida())
                loga(2, QStringLiteral("timeout obtendo mutex em readSerial()"));
            bytes = m_porta->readAll();
        }
        emit recebe(bytes, m_porta);
    });
}

// Writes 511-byte slices and flushes each one; a 2000-byte request goes as 511, 511, 511 and 467.
// It blocks only while more than 64 KiB waits in the port buffer, for up to 3 s without progress.
// The log shows bytes accepted out of the total.
void ComunicacaoSerial::slot_envia(const std::string &dados, QIODevice *)
{
    if (!m_porta) {
        loga(2, QStringLiteral("Tentando escrever sem conexao: descartando"));
        return;
    }
    qint64 gravados = 0;
    protegeOperacao(contexto, "slot_envia", [&] {
        TravaComPrazo trava(m_mutex, prazoDoMutexMs);
        if (!trava.obtida())
            loga(2, QStringLiteral("timeout obtendo mutex em slot_envia"));

        const qint64 tamanho = qint64(dados.size());
        bool falhou = false;
        while (gravados < tamanho) {
            const qint64 pedaco = std::min<qint64>(maiorPedacoEscrito, tamanho - gravados);
            const qint64 escritos = m_porta->write(dados.data() + gravados, pedaco);
            if (escritos < 0) {
                falhou = true;
                break;
            }
            gravados += escritos;
            m_porta->flush();
            if (m_porta->bytesToWrite() > maiorEsperaNaPorta && !m_porta->waitForBytesWritten(prazoSemEscritaMs)) {
                falhou = true;
                break;
            }
        }
        // After a loop failure the drain is skipped by short-circuit; otherwise every accepted
        // byte must leave within the stall deadline.
        falhou = falhou || !esvaziaEscrita(m_porta, prazoSemEscritaMs);
        if (falhou)
            loga(3, QStringLiteral("Erro enviando dados"));
        else
            loga(0, QStringLiteral("Gravados %1/%2 bytes na %3").arg(gravados).arg(tamanho).arg(m_nomePorta));
    });
}

// A running timer is left alone, so repeated failures do not reset its 500 ms period.
void ComunicacaoSerial::iniciaTimerDeAbertura()
{
    if (!m_timerAbertura.isActive())
        m_timerAbertura.start();
}

QString ComunicacaoSerial::nomeParaLog() const
{
    return m_porta ? m_nomePorta : QStringLiteral("???");
}
