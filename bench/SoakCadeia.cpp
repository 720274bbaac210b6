// Soak da cadeia (não roda no CI; veja docs/performance.md e scripts/soak): pedidos de funções
// variadas pela biblioteca do driver, o zuraduvuduz e o emulador, com faltas sorteadas no meio
// (lixo e metades de mensagem no socket, chamadas que desistem antes da resposta, emulador
// parado por um instante ou derrubado e trazido de volta). Ao mesmo tempo, um segundo cliente fala
// o protocolo direto num socket próprio (a biblioteca põe as chamadas de um usuário em fila, e este
// não espera a vez), com sessões de outra faixa. No fim, cada chamada dos dois recebeu a sua
// resposta ou uma vazia, nenhuma recebeu a de outra, e a memória do serviço ficou plana.
// Só 127.0.0.1; limitado em quantidade de pedidos e em tempo.
//
//     soak_cadeia [pedidos=10000] [minutos=60] [semente=1]

#include "AmbienteDeTeste.h"
#include "ArgumentosDaChamada.h"
#include "EquipamentoNoTerminal.h"
#include "ExportacoesDoDriver.h"
#include "MedidasDoProcesso.h"
#include "PortaLivre.h"
#include "ProcessoDoProjeto.h"
#include "ServicoEmTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <signal.h>

namespace {

// Tempo limite de uma chamada comum: folgado diante da ida e volta de pouco mais de 100 ms.
constexpr int tempoLimiteMs = 3000;
// Chamadas que desistem antes de a resposta poder voltar (a serial pausa 100 ms em cada escrita).
constexpr int tempoLimiteDeQuemDesisteMs = 40;
// Crescimento tolerado da memória residente depois do aquecimento.
constexpr qint64 crescimentoToleradoKiB = 1024;

// Sessões do segundo cliente: acima das da biblioteca, que vão de 1 a 800000.
constexpr qint64 primeiraSessaoDoSegundo = 800001;
constexpr qint64 sessoesDoSegundo = 199999;
// Depois de uma resposta vazia, o segundo cliente espera isto antes de conectar de novo.
constexpr int pausaDepoisDeVaziaMs = 100;

struct Resultado
{
    std::atomic<qint64> proprias{0};
    std::atomic<qint64> vazias{0};
    std::atomic<qint64> deOutra{0};
};

// O segundo cliente: ConsultarSAT em sequência numa conexão só (uma nova quando a ponte a fecha),
// conferindo o eco da sessão de cada resposta. Roda até pararem.
class SegundoCliente
{
public:
    SegundoCliente(quint16 porta, Resultado &resultado)
        : m_resultado(resultado)
        , m_thread([this, porta] { roda(porta); })
    {
    }
    ~SegundoCliente()
    {
        m_parar = true;
        m_thread.join();
    }

private:
    void roda(quint16 porta)
    {
        QTcpSocket conexao;
        for (qint64 i = 0; !m_parar; ++i) {
            if (conexao.state() != QAbstractSocket::ConnectedState) {
                conexao.abort();
                conexao.connectToHost(QHostAddress::LocalHost, porta);
                if (!conexao.waitForConnected(tempoLimiteMs))
                    continue;
            }
            const qint64 sessao = primeiraSessaoDoSegundo + i % sessoesDoSegundo;
            conexao.write(EquipamentoNoTerminal::mensagem(
                "ConsultarSAT", ArgumentosDaChamada::codifica({QByteArray::number(sessao)})));
            const std::optional<pbs::Message> resposta = leResposta(conexao);
            if (!resposta) {
                // Uma resposta atrasada seria lida como a do pedido seguinte: começa outra conexão,
                // depois de uma pausa (sem equipamento, a ponte fecha cada conexão na hora).
                ++m_resultado.vazias;
                conexao.abort();
                std::this_thread::sleep_for(std::chrono::milliseconds(pausaDepoisDeVaziaMs));
                continue;
            }
            confere(sessao, *resposta);
        }
    }

    // Nada quando a conexão fecha ou o prazo acaba antes de uma mensagem inteira.
    static std::optional<pbs::Message> leResposta(QTcpSocket &conexao)
    {
        pbs::Message reconhecedor;
        const QDeadlineTimer prazo(tempoLimiteMs);
        while (!prazo.hasExpired() && conexao.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())))) {
            const QByteArray lidos = conexao.readAll();
            int consumidos = 0;
            while (consumidos < lidos.size()) {
                if (reconhecedor.parse(lidos.constData() + consumidos, lidos.size() - consumidos, &consumidos)
                    == pbs::Message::MessageReady)
                    return reconhecedor;
            }
        }
        return std::nullopt;
    }

    void confere(qint64 sessao, const pbs::Message &resposta)
    {
        const QList<QByteArray> campos = resposta.content().split('|');
        if (resposta.code() == "ConsultarSAT" && campos.value(0).toLongLong() == sessao
            && campos.value(1).startsWith("08")) {
            ++m_resultado.proprias;
            return;
        }
        ++m_resultado.deOutra;
        std::fprintf(stderr, "RESPOSTA DE OUTRA (segundo cliente): ConsultarSAT(%lld) recebeu %s %s\n", sessao,
                     resposta.code().constData(), resposta.content().left(80).constData());
    }

    Resultado &m_resultado;
    std::atomic<bool> m_parar{false};
    std::thread m_thread;
};

class Soak
{
public:
    Soak(quint32 semente) : m_sorteio(semente) {}

    bool inicia();
    bool executa(int pedidos, int minutos);

private:
    bool iniciaEmulador();
    void chamaESeConfere(qint64 sessao, int tempoLimite);
    void injetaFalta(qint64 sessao);
    void enviaPelaMetade(const QByteArray &bytes);
    void relata(int feitos, qint64 memoriaKiB);
    void relataResultado(const char *cliente, const Resultado &resultado);

    QRandomGenerator m_sorteio;
    QTemporaryDir m_dir;
    ProcessoDoProjeto m_receptor{QStringLiteral("receptor-status")};
    std::unique_ptr<ProcessoDoProjeto> m_emulador;
    std::unique_ptr<ServicoEmTeste> m_servico;
    Resultado m_resultado;
    Resultado m_doSegundo;
    qint64 m_ultimaRespondida = 0;
    QStringList m_faltas;
};

QString link(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("equipamento"));
}

bool Soak::iniciaEmulador()
{
    m_emulador = std::make_unique<ProcessoDoProjeto>(QStringLiteral("emulador-sat"));
    return m_emulador->inicia({"--link", link(m_dir), "--state", m_dir.filePath(QStringLiteral("estado.json"))})
        && m_emulador->esperaLinha(QStringLiteral("/dev/")).startsWith('/');
}

bool Soak::inicia()
{
    const quint16 portaDoReceptor = portaLivre();
    if (!m_receptor.inicia({"--port", QString::number(portaDoReceptor)}) || !iniciaEmulador())
        return false;
    m_servico = std::make_unique<ServicoEmTeste>(link(m_dir), portaDoReceptor);
    return m_servico->inicia();
}

// A família do código de retorno de cada função; a consulta de sessão devolve a resposta guardada
// de outra função, então só o eco da sessão a confere.
const char *familia(const QByteArray &funcao)
{
    if (funcao == "ConsultarSAT")
        return "08";
    if (funcao == "ConsultarStatusOperacional")
        return "10";
    if (funcao == "ExtrairLogs")
        return "15";
    return "";
}

void Soak::chamaESeConfere(qint64 sessao, int tempoLimite)
{
    static const QByteArray funcoes[] = {"ConsultarSAT", "ConsultarStatusOperacional", "ExtrairLogs",
                                         "ConsultarNumeroSessao"};
    const QByteArray funcao = funcoes[m_sorteio.bounded(4)];
    const qint64 consultada = m_ultimaRespondida;
    ServicoEmTeste::defineTempoLimite(tempoLimite);
    QByteArray resposta;
    if (funcao == "ConsultarSAT")
        resposta = ConsultarSAT(int(sessao));
    else if (funcao == "ConsultarStatusOperacional")
        resposta = ConsultarStatusOperacional(int(sessao), "00000000");
    else if (funcao == "ExtrairLogs")
        resposta = ExtrairLogs(int(sessao), "00000000");
    else
        resposta = ConsultarNumeroSessao(int(sessao), "00000000", int(consultada));

    if (resposta.isEmpty()) {
        ++m_resultado.vazias;
        return;
    }
    const QList<QByteArray> campos = resposta.split('|');
    const qint64 eco = campos.value(0).toLongLong();
    const bool ecoCerto = eco == sessao || (funcao == "ConsultarNumeroSessao" && eco == consultada);
    if (ecoCerto && campos.value(1).startsWith(familia(funcao))) {
        ++m_resultado.proprias;
        m_ultimaRespondida = sessao;
        return;
    }
    ++m_resultado.deOutra;
    std::fprintf(stderr, "RESPOSTA DE OUTRA: %s(%lld) recebeu %s\n", funcao.constData(), sessao,
                 resposta.left(80).constData());
}

void Soak::enviaPelaMetade(const QByteArray &bytes)
{
    QTcpSocket conexao;
    conexao.connectToHost(QHostAddress::LocalHost, m_servico->porta());
    if (conexao.waitForConnected(1000)) {
        conexao.write(bytes);
        conexao.waitForBytesWritten(1000);
    }
    conexao.abort();
}

// Uma falta por vez, antes da chamada seguinte.
void Soak::injetaFalta(qint64 sessao)
{
    pbs::Message pedido;
    pedido.setCode("ConsultarSAT");
    pedido.setContent(ArgumentosDaChamada::codifica({QByteArray::number(sessao)}));
    const QByteArray bytes = pedido.serialize();
    switch (m_sorteio.bounded(5)) {
    case 0:
        m_faltas << QStringLiteral("lixo");
        enviaPelaMetade(QByteArray("smx\r\ncode:") + QByteArray(5000, 'x'));
        break;
    case 1:
        m_faltas << QStringLiteral("metade");
        enviaPelaMetade(bytes.left(1 + int(m_sorteio.bounded(quint32(bytes.size() - 1)))));
        break;
    case 2:
        // A resposta desta chega depois que ela desistiu, junto com o pedido da seguinte.
        m_faltas << QStringLiteral("desistência");
        chamaESeConfere(sessao, tempoLimiteDeQuemDesisteMs);
        break;
    case 3: {
        m_faltas << QStringLiteral("emulador parado");
        const qint64 pid = m_emulador->processo().processId();
        ::kill(pid_t(pid), SIGSTOP);
        chamaESeConfere(sessao, 300);
        ::kill(pid_t(pid), SIGCONT);
        break;
    }
    default:
        // Rara: derrubar o emulador custa a reabertura da porta pelo serviço.
        if (m_sorteio.bounded(10) != 0)
            return;
        m_faltas << QStringLiteral("emulador derrubado");
        m_emulador->processo().kill();
        m_emulador->processo().waitForFinished(5000);
        if (!iniciaEmulador() || !m_servico->esperaAtender())
            std::fprintf(stderr, "o emulador não voltou\n");
    }
}

bool Soak::executa(int pedidos, int minutos)
{
    const qint64 pid = m_servico->pid();
    const QDeadlineTimer prazo(qint64(minutos) * 60 * 1000);
    const qint64 memoriaNoInicio = MedidasDoProcesso::memoriaResidenteKiB(pid);
    const int descritoresNoInicio = MedidasDoProcesso::descritoresAbertos(pid);
    qint64 memoriaAquecida = 0;
    int feitos = 0;
    auto segundo = std::make_unique<SegundoCliente>(m_servico->porta(), m_doSegundo);
    for (; feitos < pedidos && !prazo.hasExpired() && m_servico->rodando(); ++feitos) {
        const qint64 sessao = feitos % 800000 + 1;
        if (m_sorteio.bounded(20) == 0)
            injetaFalta(sessao);
        else
            chamaESeConfere(sessao, tempoLimiteMs);
        // Aquecido quando as respostas pararam de crescer: o log do emulador (que ExtrairLogs
        // devolve inteiro) chega ao teto de 5000 linhas em uns 2500 pedidos.
        if (feitos + 1 == pedidos * 3 / 10)
            memoriaAquecida = MedidasDoProcesso::memoriaResidenteKiB(pid);
        if ((feitos + 1) % 1000 == 0)
            relata(feitos + 1, MedidasDoProcesso::memoriaResidenteKiB(pid));
    }
    segundo.reset();
    const qint64 memoriaNoFim = MedidasDoProcesso::memoriaResidenteKiB(pid);
    relata(feitos, memoriaNoFim);
    std::printf("faltas injetadas: %d (%s)\n", int(m_faltas.size()),
                qPrintable(QStringList(m_faltas).join(QLatin1Char(',')).left(200)));
    std::printf("memória residente do serviço: início %lld KiB, depois do aquecimento %lld KiB, fim %lld KiB\n",
                memoriaNoInicio, memoriaAquecida, memoriaNoFim);
    std::printf("descritores do serviço: início %d, fim %d\n", descritoresNoInicio,
                MedidasDoProcesso::descritoresAbertos(pid));
    const bool memoriaPlana = memoriaAquecida > 0 && memoriaNoFim - memoriaAquecida <= crescimentoToleradoKiB;
    const bool ok = m_servico->rodando() && m_resultado.deOutra == 0 && m_doSegundo.deOutra == 0 && memoriaPlana;
    std::printf("%s\n", ok ? "SOAK OK" : "SOAK FALHOU");
    return ok;
}

void Soak::relata(int feitos, qint64 memoriaKiB)
{
    std::printf("%d pedidos; serviço com %lld KiB\n", feitos, memoriaKiB);
    relataResultado("biblioteca", m_resultado);
    relataResultado("segundo cliente", m_doSegundo);
    std::fflush(stdout);
}

void Soak::relataResultado(const char *cliente, const Resultado &resultado)
{
    std::printf("  %s: %lld com a própria resposta, %lld vazias, %lld com a de outra\n", cliente,
                qint64(resultado.proprias), qint64(resultado.vazias), qint64(resultado.deOutra));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    const QStringList argumentos = QCoreApplication::arguments();
    const int pedidos = argumentos.value(1, QStringLiteral("10000")).toInt();
    const int minutos = argumentos.value(2, QStringLiteral("60")).toInt();
    const quint32 semente = argumentos.value(3, QStringLiteral("1")).toUInt();
    if (pedidos <= 0 || minutos <= 0) {
        std::fprintf(stderr, "uso: soak_cadeia [pedidos=10000] [minutos=60] [semente=1]\n");
        return 2;
    }
    Soak soak(semente);
    if (!soak.inicia()) {
        std::fprintf(stderr, "a cadeia não subiu\n");
        return 1;
    }
    return soak.executa(pedidos, minutos) ? 0 : 1;
}
