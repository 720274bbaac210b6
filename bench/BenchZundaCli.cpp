// zunda-cli consultar do exec ao fim do processo, ao lado, na mesma execução, da mesma consulta
// feita por um programa C mínimo pela mesma biblioteca do driver (ConsultaPeloDriver.c). As duas
// passam pela cadeia inteira (serviço, pseudo-terminal, equipamento); a diferença é o que o
// zunda-cli acrescenta: partida do Qt, runtime (ini e log), sorteio da sessão, controlador.

#include "AmbienteDeTeste.h"
#include "PortaLivre.h"
#include "ProcessoDoProjeto.h"
#include "ServicoEmTeste.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn in rodaMs so each child gets this process's environment, including the
// SAT_BRIDGE value that mede sets just before timing.
extern char **environ;

namespace {

// Holds the chain that both benchmarks share. inicia starts it on the first call and returns true
// at once once servico exists, so the second benchmark reuses the running processes. The receptor
// comes first, then the emulator; the service is created only after the emulator prints its /dev/
// line, which shows the link exists.
struct Cadeia
{
    QTemporaryDir dir;
    // The port is picked when Cadeia is built, before the receptor starts, and the receptor and
    // the service both get it.
    quint16 portaDoReceptor = portaLivre();
    ProcessoDoProjeto receptor{QStringLiteral("receptor-status")};
    ProcessoDoProjeto emulador{QStringLiteral("emulador-sat")};
    std::unique_ptr<ServicoEmTeste> servico;

    bool inicia()
    {
        if (servico)
            return true;
        const QString link = dir.filePath(QStringLiteral("equipamento"));
        if (!receptor.inicia({QStringLiteral("--port"), QString::number(portaDoReceptor)})
            || !emulador.inicia({QStringLiteral("--link"), link})
            || !emulador.esperaLinha(QStringLiteral("/dev/")).startsWith('/'))
            return false;
        servico = std::make_unique<ServicoEmTeste>(link, portaDoReceptor);
        return servico->inicia();
    }
};

// main sets this before RunSpecifiedBenchmarks and clears it afterwards; the benchmark functions
// dereference it without checking.
Cadeia *cadeia = nullptr;
// Filled by CONSULTAR_programaC, which is registered first and so runs first. It stays 0 if that
// run was skipped, and then CONSULTAR_zundaCli reports no ratio.
double medianaDaBaseMs = 0;

// Do exec ao fim do processo, com a saída descartada; -1 quando o programa não terminou bem.
double rodaMs(const std::vector<std::string> &argumentos)
{
    std::vector<char *> argv;
    for (const std::string &argumento : argumentos)
        argv.push_back(const_cast<char *>(argumento.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The clock starts before posix_spawn, so process creation, loading and exit all count in the
    // time.
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int estado = 0;
    // waitpid runs only if the spawn succeeded. A failed spawn, a failed wait, death by a signal
    // and a nonzero exit status all end as -1.
    const bool rodou = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) == 0
                       && waitpid(pid, &estado, 0) == pid;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    posix_spawn_file_actions_destroy(&acoes);
    return rodou && WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? ms : -1;
}

double mede(benchmark::State &estado, const std::vector<std::string> &argumentos)
{
    if (!cadeia->inicia()) {
        estado.SkipWithError("a cadeia não subiu");
        return 0;
    }
    // The child processes inherit this through environ. It points them at the service's current
    // port.
    qputenv("SAT_BRIDGE", "127.0.0.1:" + QByteArray::number(cadeia->servico->porta()));
    std::vector<double> tempos;
    for (auto _ : estado) {
        const double ms = rodaMs(argumentos);
        if (ms < 0) {
            estado.SkipWithError("a consulta não terminou com sucesso");
            return 0;
        }
        tempos.push_back(ms);
    }
    // The median of the sorted times: with 30 iterations, index 30/2 = 15 picks the 16th fastest
    // run.
    std::sort(tempos.begin(), tempos.end());
    const double mediana = tempos.at(tempos.size() / 2);
    estado.counters["mediana_ms"] = mediana;
    return mediana;
}

void CONSULTAR_programaC(benchmark::State &estado)
{
    // The C program takes the driver library path as its first argument and opens it with dlopen.
    medianaDaBaseMs = mede(estado, {PROGRAMA_C, BIBLIOTECA_DO_DRIVER});
}

void CONSULTAR_zundaCli(benchmark::State &estado)
{
    const std::string dados = cadeia->dir.filePath(QStringLiteral("dados")).toStdString();
    const std::string programa = ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli")).toStdString();
    const double mediana = mede(estado, {programa, "consultar", "--dir", dados});
    // The ratio is the zunda-cli median over the C median; for example, 120 ms over 40 ms gives 3.
    if (medianaDaBaseMs > 0)
        estado.counters["razao_base"] = mediana / medianaDaBaseMs;
}

} // namespace

BENCHMARK(CONSULTAR_programaC)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(CONSULTAR_zundaCli)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AmbienteDeTeste ambiente;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The chain is created only after the arguments have been checked, so bad arguments exit
    // before any process starts.
    Cadeia aCadeia;
    cadeia = &aCadeia;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cadeia = nullptr;
    return 0;
}
