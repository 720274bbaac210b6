// A cadeia medida de ponta a ponta: a biblioteca do driver chama, o zuraduvuduz leva o pedido pela
// porta serial (um pseudo-terminal) ao equipamento e traz a resposta. Ao lado, na mesma execução,
// a mesma chamada por um retransmissor que só copia bytes entre o socket e o pseudo-terminal.
// A pausa de 100 ms depois de cada escrita na serial é o ritmo do próprio serviço: as figuras
// trazem a diferença para a base com e sem ela.

#include "AmbienteDeTeste.h"
#include "ArgumentosDaChamada.h"
#include "ClienteQueInunda.h"
#include "EquipamentoNoTerminal.h"
#include "ExportacoesDoDriver.h"
#include "MedidasDoProcesso.h"
#include "PortaLivre.h"
#include "ProcessoDoProjeto.h"
#include "PseudoTerminal.h"
#include "RetransmissorDeBytes.h"
#include "ServicoEmTeste.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr double pausaDaSerialMs = 100.0;
constexpr int tamanhoDaRespostaGrande = 5 * 1024 * 1024;

qint64 proximaSessao()
{
    static qint64 sessao = 0;
    sessao = sessao % 999999 + 1;
    return sessao;
}

void apontaPara(quint16 porta)
{
    qputenv("SAT_BRIDGE", "127.0.0.1:" + QByteArray::number(porta));
}

// Um emulador-sat novo (estado só na memória) com a porta dele no link dado.
std::unique_ptr<ProcessoDoProjeto> iniciaEmulador(const QString &link)
{
    auto emulador = std::make_unique<ProcessoDoProjeto>(QStringLiteral("emulador-sat"));
    if (!emulador->inicia({QStringLiteral("--link"), link}) || !emulador->esperaLinha(QStringLiteral("/dev/")).startsWith('/'))
        return nullptr;
    return emulador;
}

// Os processos e threads das medidas, criados na primeira medida que os usa e encerrados antes
// do fim do programa.
struct Cadeias
{
    QTemporaryDir dir;
    quint16 portaDoReceptor = portaLivre();
    ProcessoDoProjeto receptor{QStringLiteral("receptor-status")};

    std::unique_ptr<ProcessoDoProjeto> emuladorDaPonte;
    std::unique_ptr<ServicoEmTeste> ponte;
    std::unique_ptr<ProcessoDoProjeto> emuladorDaBase;
    std::unique_ptr<RetransmissorDeBytes> base;

    std::unique_ptr<ServicoEmTeste> ponteSemEquipamento;

    std::unique_ptr<EquipamentoNoTerminal> equipamentoGrandeDaPonte;
    std::unique_ptr<ServicoEmTeste> ponteGrande;
    std::unique_ptr<EquipamentoNoTerminal> equipamentoGrandeDaBase;
    std::unique_ptr<RetransmissorDeBytes> baseGrande;

    QString link(const char *nome) const { return dir.filePath(QLatin1String(nome)); }

    bool iniciaReceptor()
    {
        return receptor.processo().state() == QProcess::Running
            || receptor.inicia({QStringLiteral("--port"), QString::number(portaDoReceptor)});
    }

    bool comEmulador()
    {
        if (ponte)
            return true;
        emuladorDaPonte = iniciaEmulador(link("ponte"));
        emuladorDaBase = iniciaEmulador(link("base"));
        if (!emuladorDaPonte || !emuladorDaBase || !iniciaReceptor())
            return false;
        base = std::make_unique<RetransmissorDeBytes>(link("base"));
        ponte = std::make_unique<ServicoEmTeste>(link("ponte"), portaDoReceptor);
        return base->pronto() && ponte->inicia();
    }

    // A ponte com uma porta serial que não existe: atende o TCP, mas nenhum equipamento.
    bool semEquipamento()
    {
        if (ponteSemEquipamento)
            return true;
        ponteSemEquipamento = std::make_unique<ServicoEmTeste>(link("nenhum"), portaDoReceptor);
        if (!iniciaReceptor() || !ponteSemEquipamento->iniciaProcesso())
            return false;
        const QDeadlineTimer prazo(30000);
        while (!prazo.hasExpired()) {
            QTcpSocket sonda;
            sonda.connectToHost(QHostAddress::LocalHost, ponteSemEquipamento->porta());
            if (sonda.waitForConnected(1000))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    bool comRespostaGrande()
    {
        if (ponteGrande)
            return true;
        equipamentoGrandeDaPonte = std::make_unique<EquipamentoNoTerminal>();
        equipamentoGrandeDaBase = std::make_unique<EquipamentoNoTerminal>();
        baseGrande = std::make_unique<RetransmissorDeBytes>(equipamentoGrandeDaBase->porta());
        ponteGrande = std::make_unique<ServicoEmTeste>(equipamentoGrandeDaPonte->porta(), portaDoReceptor);
        if (!iniciaReceptor() || !baseGrande->pronto() || !ponteGrande->inicia())
            return false;
        // Um log extraído grande: 5 MiB de base64 no sexto campo.
        const QByteArray log(tamanhoDaRespostaGrande, 'Q');
        const auto responde = [log](const pbs::Message &pedido) {
            if (pedido.code() != "ExtrairLogs")
                return EquipamentoNoTerminal::respostaPadrao(pedido);
            return EquipamentoNoTerminal::mensagem(
                pedido.code(),
                EquipamentoNoTerminal::eco(EquipamentoNoTerminal::sessaoDoPedido(pedido)) + "|15000|Transferência completa|||" + log);
        };
        equipamentoGrandeDaPonte->defineResposta(responde);
        equipamentoGrandeDaBase->defineResposta(responde);
        return true;
    }
};

Cadeias *cadeias = nullptr;

double percentil(std::vector<double> tempos, double fracao)
{
    std::sort(tempos.begin(), tempos.end());
    const size_t posicao = size_t(std::ceil(fracao * double(tempos.size()))) - 1;
    return tempos.at(std::min(posicao, tempos.size() - 1));
}

void registraTempos(benchmark::State &estado, const std::vector<double> &temposMs)
{
    if (temposMs.empty())
        return;
    const double totalMs = std::accumulate(temposMs.begin(), temposMs.end(), 0.0);
    estado.counters["mediana_ms"] = percentil(temposMs, 0.5);
    estado.counters["p99_ms"] = percentil(temposMs, 0.99);
    estado.counters["pedidos_por_s"] = double(temposMs.size()) * 1000.0 / totalMs;
}

// Chamadas seguidas, uma de cada vez, cada uma conferida pelo eco da própria sessão.
template <typename Chamada>
void mede(benchmark::State &estado, quint16 porta, Chamada chama, int tamanhoMinimo)
{
    apontaPara(porta);
    std::vector<double> temposMs;
    for (auto _ : estado) {
        const qint64 sessao = proximaSessao();
        const auto inicio = std::chrono::steady_clock::now();
        const QByteArray resposta(chama(int(sessao)));
        temposMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (!resposta.startsWith(EquipamentoNoTerminal::eco(sessao) + '|') || resposta.size() < tamanhoMinimo) {
            estado.SkipWithError("resposta errada ou vazia");
            break;
        }
    }
    registraTempos(estado, temposMs);
}

const char *consultarSat(int sessao)
{
    return ConsultarSAT(sessao);
}

const char *extrairLogs(int sessao)
{
    return ExtrairLogs(sessao, "00000000");
}

// Sem equipamento, a ponte fecha a conexão do pedido na hora e a chamada volta vazia; a base é a
// mesma chamada a uma porta sem ninguém escutando (a recusa da conexão, o mais rápido possível).
void semEquipamento(benchmark::State &estado, quint16 porta)
{
    apontaPara(porta);
    ServicoEmTeste::defineTempoLimite(60000);
    std::vector<double> temposMs;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        const QByteArray resposta(ConsultarSAT(int(proximaSessao())));
        temposMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (!resposta.isEmpty()) {
            estado.SkipWithError("resposta sem equipamento");
            break;
        }
    }
    registraTempos(estado, temposMs);
}

void SEM_EQUIPAMENTO_ponte(benchmark::State &estado)
{
    if (!cadeias->semEquipamento()) {
        estado.SkipWithError("a ponte sem equipamento não subiu");
        return;
    }
    semEquipamento(estado, cadeias->ponteSemEquipamento->porta());
}

void SEM_EQUIPAMENTO_base(benchmark::State &estado)
{
    semEquipamento(estado, portaLivre());
}

void IDA_E_VOLTA_base(benchmark::State &estado)
{
    if (!cadeias->comEmulador())
        return estado.SkipWithError("a cadeia não subiu");
    mede(estado, cadeias->base->porta(), consultarSat, 0);
}

void IDA_E_VOLTA_ponte(benchmark::State &estado)
{
    if (!cadeias->comEmulador())
        return estado.SkipWithError("a cadeia não subiu");
    mede(estado, cadeias->ponte->porta(), consultarSat, 0);
}

// A pausa depois de cada escrita na serial como o sistema a cumpre (no serviço, um temporizador
// da mesma duração): o que o relógio atrasa ao acordar a thread é do sistema, não da ponte.
void PAUSA_daSerial(benchmark::State &estado)
{
    std::vector<double> temposMs;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        QThread::msleep(unsigned(pausaDaSerialMs));
        temposMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }
    registraTempos(estado, temposMs);
}

void RESPOSTA_5MiB_base(benchmark::State &estado)
{
    if (!cadeias->comRespostaGrande())
        return estado.SkipWithError("a cadeia não subiu");
    mede(estado, cadeias->baseGrande->porta(), extrairLogs, tamanhoDaRespostaGrande);
    estado.SetBytesProcessed(estado.iterations() * tamanhoDaRespostaGrande);
}

void RESPOSTA_5MiB_ponte(benchmark::State &estado)
{
    if (!cadeias->comRespostaGrande())
        return estado.SkipWithError("a cadeia não subiu");
    mede(estado, cadeias->ponteGrande->porta(), extrairLogs, tamanhoDaRespostaGrande);
    estado.SetBytesProcessed(estado.iterations() * tamanhoDaRespostaGrande);
}

// O serviço fecha e reabre a porta serial antes de cada pedido (descarta o que sobrou de respostas
// anteriores): quanto disso entra na ida e volta. A base abre e fecha o mesmo pseudo-terminal com
// as chamadas do sistema, sem o que o Qt faz em volta (arquivo de trava, configuração da linha).
void PORTA_reaberturaAntesDoPedido(benchmark::State &estado)
{
    PseudoTerminal terminal;
    QSerialPort porta(terminal.caminhoEscravo());
    porta.setBaudRate(38400);
    if (!porta.open(QIODevice::ReadWrite))
        return estado.SkipWithError("a porta não abriu");
    for (auto _ : estado) {
        porta.close();
        porta.clearError();
        porta.open(QIODevice::ReadWrite);
    }
}

void PORTA_reaberturaAntesDoPedido_base(benchmark::State &estado)
{
    PseudoTerminal terminal;
    const QByteArray caminho = QFile::encodeName(terminal.caminhoEscravo());
    for (auto _ : estado)
        ::close(::open(caminho.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

// A memória residente do serviço parado, depois do aquecimento (um décimo dos pedidos) e no fim,
// num serviço só desta medida. A base é o receptor de status parado, outro programa nosso com
// Qt e rede. BENCH_PEDIDOS muda a quantidade de pedidos (padrão 10000, uns 17 minutos).
void MEMORIA_servico(benchmark::State &estado)
{
    const int pedidos = qEnvironmentVariableIsSet("BENCH_PEDIDOS") ? qEnvironmentVariableIntValue("BENCH_PEDIDOS") : 10000;
    auto emulador = iniciaEmulador(cadeias->link("memoria"));
    if (!emulador || !cadeias->iniciaReceptor())
        return estado.SkipWithError("a cadeia não subiu");
    ServicoEmTeste servico(cadeias->link("memoria"), cadeias->portaDoReceptor);
    if (!servico.inicia())
        return estado.SkipWithError("o serviço não atendeu");
    const qint64 pid = servico.pid();
    for (auto _ : estado) {
        estado.counters["ocioso_MiB"] = mib(MedidasDoProcesso::memoriaResidenteKiB(pid));
        estado.counters["descritores_no_inicio"] = MedidasDoProcesso::descritoresAbertos(pid);
        qint64 depoisDoAquecimento = 0;
        for (int i = 1; i <= pedidos; ++i) {
            const qint64 sessao = proximaSessao();
            if (!QByteArray(ConsultarSAT(int(sessao))).startsWith(EquipamentoNoTerminal::eco(sessao) + '|'))
                return estado.SkipWithError("resposta errada ou vazia");
            if (i == pedidos / 10)
                depoisDoAquecimento = MedidasDoProcesso::memoriaResidenteKiB(pid);
        }
        const qint64 final = MedidasDoProcesso::memoriaResidenteKiB(pid);
        estado.counters["aquecido_MiB"] = mib(depoisDoAquecimento);
        estado.counters["final_MiB"] = mib(final);
        estado.counters["crescimento_apos_aquecimento_KiB"] = double(final - depoisDoAquecimento);
        estado.counters["descritores_no_fim"] = MedidasDoProcesso::descritoresAbertos(pid);
        estado.counters["base_receptor_MiB"] = mib(MedidasDoProcesso::memoriaResidenteKiB(cadeias->receptor.processo().processId()));
    }
}

// Um cliente manda 60 pedidos de 20 MiB (o maior corpo) sem ler nada; a memória residente do
// serviço é amostrada a cada 20 ms até dez deles chegarem ao equipamento, e de novo depois que o
// cliente desiste. A base é o mesmo serviço ocioso, antes.
void INUNDACAO_memoriaDaPonte(benchmark::State &estado)
{
    EquipamentoNoTerminal equipamento;
    equipamento.defineResposta(&EquipamentoNoTerminal::respostaCurta);
    if (!cadeias->iniciaReceptor())
        return estado.SkipWithError("a cadeia não subiu");
    ServicoEmTeste servico(equipamento.porta(), cadeias->portaDoReceptor);
    if (!servico.inicia())
        return estado.SkipWithError("o serviço não atendeu");
    const qint64 pid = servico.pid();
    const QByteArray pedidoGrande = EquipamentoNoTerminal::mensagem("ConsultarSAT", QByteArray(20 * 1024 * 1024, 'x'));
    for (auto _ : estado) {
        const qint64 ocioso = MedidasDoProcesso::memoriaResidenteKiB(pid);
        const int noInicio = equipamento.pedidosRecebidos();
        qint64 maior = 0;
        {
            ClienteQueInunda inundador(servico.porta(), pedidoGrande, 60);
            for (QDeadlineTimer prazo(120000); equipamento.pedidosRecebidos() < noInicio + 10 && !prazo.hasExpired();
                 QThread::msleep(20))
                maior = std::max(maior, MedidasDoProcesso::memoriaResidenteKiB(pid));
            estado.counters["enviados_MiB"] = mib(inundador.bytesEnviados() / 1024);
        }
        const int atendidos = equipamento.pedidosRecebidos() - noInicio;
        // Os pedidos que ficaram na fila ainda vão ao equipamento; depois a memória volta.
        qint64 depois = 0;
        for (QDeadlineTimer prazo(30000); !prazo.hasExpired(); QThread::msleep(200)) {
            depois = MedidasDoProcesso::memoriaResidenteKiB(pid);
            if (depois <= ocioso + 1024)
                break;
        }
        estado.counters["base_ocioso_MiB"] = mib(ocioso);
        estado.counters["maximo_durante_MiB"] = mib(maior);
        estado.counters["depois_MiB"] = mib(depois);
        estado.counters["pedidos_grandes_atendidos"] = atendidos;
    }
}

// Um cliente manda 700 pedidos pequenos de uma vez (70 s de equipamento); outro faz 20 chamadas
// pela biblioteca no meio da rajada. A base são as mesmas 20 chamadas antes da rajada, no mesmo
// serviço. A diferença entre as medianas é a espera pela vez (meta: até duas pausas da serial).
void INUNDACAO_esperaDeOutroCliente(benchmark::State &estado)
{
    EquipamentoNoTerminal equipamento;
    if (!cadeias->iniciaReceptor())
        return estado.SkipWithError("a cadeia não subiu");
    ServicoEmTeste servico(equipamento.porta(), cadeias->portaDoReceptor);
    if (!servico.inicia())
        return estado.SkipWithError("o serviço não atendeu");
    apontaPara(servico.porta());
    ServicoEmTeste::defineTempoLimite(10000);
    const auto vinteChamadas = [](std::vector<double> &temposMs) {
        for (int i = 0; i < 20; ++i) {
            const qint64 sessao = proximaSessao();
            const auto inicio = std::chrono::steady_clock::now();
            const QByteArray resposta(ConsultarSAT(int(sessao)));
            temposMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
            if (!resposta.startsWith(EquipamentoNoTerminal::eco(sessao) + '|'))
                return false;
        }
        return true;
    };
    for (auto _ : estado) {
        std::vector<double> base;
        std::vector<double> durante;
        if (!vinteChamadas(base))
            return estado.SkipWithError("resposta errada ou vazia sem a rajada");
        QByteArray rajada;
        for (int i = 0; i < 700; ++i)
            rajada += EquipamentoNoTerminal::mensagem("ConsultarSAT", ArgumentosDaChamada::codifica({QByteArray::number(100000 + i)}));
        QTcpSocket inundador;
        inundador.connectToHost(QHostAddress::LocalHost, servico.porta());
        if (!inundador.waitForConnected(5000))
            return estado.SkipWithError("a rajada não conectou");
        inundador.write(rajada);
        inundador.waitForBytesWritten(5000);
        const int noInicio = equipamento.pedidosRecebidos();
        for (QDeadlineTimer prazo(10000); equipamento.pedidosRecebidos() < noInicio + 5 && !prazo.hasExpired();)
            QThread::msleep(10);
        const bool certas = vinteChamadas(durante);
        const int daRajada = equipamento.pedidosRecebidos() - noInicio - int(durante.size());
        if (!certas)
            return estado.SkipWithError("resposta errada ou vazia durante a rajada");
        estado.counters["base_mediana_ms"] = percentil(base, 0.5);
        estado.counters["durante_mediana_ms"] = percentil(durante, 0.5);
        estado.counters["durante_p99_ms"] = percentil(durante, 0.99);
        estado.counters["espera_pela_vez_ms"] = percentil(durante, 0.5) - percentil(base, 0.5);
        estado.counters["pedidos_da_rajada_no_meio"] = daRajada;
    }
}

} // namespace

BENCHMARK(IDA_E_VOLTA_base)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SEM_EQUIPAMENTO_ponte)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SEM_EQUIPAMENTO_base)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IDA_E_VOLTA_ponte)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PAUSA_daSerial)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RESPOSTA_5MiB_base)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RESPOSTA_5MiB_ponte)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PORTA_reaberturaAntesDoPedido)->Unit(benchmark::kMicrosecond);
BENCHMARK(PORTA_reaberturaAntesDoPedido_base)->Unit(benchmark::kMicrosecond);
BENCHMARK(MEMORIA_servico)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(INUNDACAO_memoriaDaPonte)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(INUNDACAO_esperaDeOutroCliente)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Cadeias todas;
    cadeias = &todas;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cadeias = nullptr;
    return 0;
}
