// O Zunda de verdade (janela principal, página de funções, lista de resultados), na plataforma
// offscreen: do início do processo à janela desenhada, e da resposta do equipamento à lista de
// resultados mostrada, para o log e para o estado operacional. As bases, na mesma execução, são
// uma janela vazia desenhada e só separar o mesmo texto em linhas e campos.

#include "AmbienteDeTeste.h"
#include "ArgumentosDaChamada.h"
#include "Equipamento.h"
#include "Inicializador.h"
#include "InterpretadorDeEstado.h"
#include "InterpretadorDeLog.h"
#include "ListaInWindow.h"
#include "PartidaDoZunda.h"
#include "PortaLivre.h"
#include "TabelaDaLista.h"
#include "TelaDeWidgets.h"
#include "ViewFuncoes.h"
#include "mainWindow2.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTableWidget>

#include <algorithm>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

constexpr int linhasDoLog = 100000;

// Pinta quando o primeiro desenho da janela observada acontece.
class PrimeiroDesenho : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        desenhou = desenhou || evento->type() == QEvent::Paint;
        return false;
    }
    bool desenhou = false;
};

double desenhaMs(QWidget &janela)
{
    PrimeiroDesenho filtro;
    QElapsedTimer relogio;
    relogio.start();
    janela.installEventFilter(&filtro);
    janela.show();
    while (!filtro.desenhou)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    janela.removeEventFilter(&filtro);
    return double(relogio.nsecsElapsed()) / 1e6;
}

// Milissegundos desde que o processo começou, pelo relógio do sistema (resolução de um tique).
double desdeOInicioDoProcessoMs()
{
    QFile estado(QStringLiteral("/proc/self/stat"));
    estado.open(QIODevice::ReadOnly);
    const QByteArray texto = estado.readAll();
    // Campo 22, contado depois do nome entre parênteses (que pode ter espaços).
    const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
    const double inicioS = campos.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec agora{};
    clock_gettime(CLOCK_BOOTTIME, &agora);
    return (double(agora.tv_sec) + double(agora.tv_nsec) / 1e9 - inicioS) * 1000.0;
}

mainWindow2 *janela = nullptr;

// Como no programa, a janela e a lista de resultados vivem até o fim.
void criaAJanela()
{
    if (janela)
        return;
    janela = new mainWindow2;
    listaDeResultados = new ListaInWindow;
}

// Como o controlador entrega o fim de uma consulta concluída à página de funções.
void mostraNaPaginaDeFuncoes(const QString &funcao, const QString &resposta, const QString &tabela)
{
    IC_param resultados;
    resultados.insert(QStringLiteral("funcao"), funcao);
    resultados.insert(QStringLiteral("resultado"), QStringLiteral("sucesso"));
    resultados.insert(QStringLiteral("msgRetornoSAT"), QStringLiteral("Consulta concluída"));
    resultados.insert(QStringLiteral("valoresRetornados"), resposta.left(40));
    resultados.insert(QStringLiteral("tabela"), tabela);
    criaAJanela();
    janela->findChild<ViewFuncoes *>()->reportaFim(resultados);
    QCoreApplication::processEvents();
}

// A resposta de ExtrairLogs com um log de equipamento de 100.000 linhas, no formato dele.
QString respostaDoLog()
{
    QByteArray log;
    for (int i = 0; i < linhasDoLog; ++i) {
        log += "20240131" + QByteArray::number(100000 + i % 140000).rightJustified(6, '0') + (i % 2 ? "|SAT|info|" : "|AC-SAT|erro|")
            + "evento " + QByteArray::number(i) + " do equipamento com algum detalhe\n";
    }
    return QStringLiteral("123456|15000|Transferência completa|||") + QString::fromLatin1(log.toBase64());
}

QString logDaResposta(const QString &resposta)
{
    return QString::fromUtf8(QByteArray::fromBase64(resposta.section(QLatin1Char('|'), 5, 5).toLatin1()));
}

// O estado operacional de um MF-e com as redes configuradas e a lista de redes Wi-Fi, do modelo
// do emulador.
QString respostaDoEstado()
{
    ParametrosDoEquipamento parametros;
    parametros.mfe = true;
    Equipamento mfe(parametros);
    QString erro;
    mfe.inicia(&erro);
    const QByteArray declaracao("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QByteArray wifi = declaracao + "<config><tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy>"
                                         "<SSID>LOJA</SSID><codigo>segredo123</codigo><seg>WPA2</seg></config>";
    const QByteArray cabo = declaracao + "<config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan><lanIP>10.1.2.3</lanIP>"
                                         "<lanMask>255.255.0.0</lanMask><lanGW>10.1.0.1</lanGW><lanDNS1>8.8.8.8</lanDNS1>"
                                         "<lanDNS2>1.1.1.1</lanDNS2><proxy>0</proxy></config>";
    mfe.responde("ConfigurarInterfaceDeRedeMFE", ArgumentosDaChamada::codifica({"1", "00000000", wifi + "|" + cabo + "||"}));
    return QString::fromUtf8(mfe.responde("ConsultarStatusOperacionalMFE", ArgumentosDaChamada::codifica({"2", "00000000"})));
}

int separaLinhasECampos(const QString &texto, QChar fimDeLinha)
{
    int campos = 0;
    const auto linhas = texto.splitRef(fimDeLinha);
    for (const QStringRef &linha : linhas)
        campos += linha.split(QLatin1Char('|')).size();
    return campos;
}

void ZUNDA_janelaPrincipal(benchmark::State &estado)
{
    for (auto _ : estado) {
        criaAJanela();
        estado.counters["ate_o_desenho_ms"] = desenhaMs(*janela);
        estado.counters["desde_o_inicio_do_processo_ms"] = desdeOInicioDoProcessoMs();
    }
}

// O executável zunda de verdade, do pedido de execução ao primeiro desenho da janela principal:
// ele escreve o relógio monotônico daquele instante (ZUNDA_MEDE_PARTIDA) e sai.
void ZUNDA_partidaDoExecutavel(benchmark::State &estado)
{
    PartidaDoZunda partida(QCoreApplication::applicationDirPath() + QStringLiteral("/zunda"));
    if (!partida.copiado())
        return estado.SkipWithError("sem o executável zunda ao lado do benchmark");
    std::vector<double> temposMs;
    for (auto _ : estado) {
        if (!partida.parte())
            return estado.SkipWithError("o zunda não desenhou a janela");
        temposMs.push_back(double(partida.ateODesenhoMs()));
    }
    std::sort(temposMs.begin(), temposMs.end());
    estado.counters["ate_o_primeiro_desenho_ms"] = temposMs.at(temposMs.size() / 2);
    estado.counters["pior_ms"] = temposMs.back();
}

void ZUNDA_janelaPrincipal_base(benchmark::State &estado)
{
    for (auto _ : estado) {
        QMainWindow vazia;
        estado.counters["ate_o_desenho_ms"] = desenhaMs(vazia);
    }
}

// O tempo medido vai até a lista mostrada; o contador, até a última fatia de linhas ajustada.
void ZUNDA_log100000Linhas(benchmark::State &estado)
{
    const QString resposta = respostaDoLog();
    double ateTodasAsLinhasAjustadasMs = 0;
    for (auto _ : estado) {
        QElapsedTimer relogio;
        relogio.start();
        mostraNaPaginaDeFuncoes(QStringLiteral("Log"), resposta, InterpretadorDeLog::InterpretaLogMFE(logDaResposta(resposta)));
        estado.PauseTiming();
        const auto *tabela = listaDeResultados->findChild<TabelaDaLista *>();
        while (tabela->ajustandoLinhas())
            QCoreApplication::processEvents();
        ateTodasAsLinhasAjustadasMs += double(relogio.nsecsElapsed()) / 1e6;
        estado.ResumeTiming();
    }
    estado.counters["ate_todas_as_linhas_ajustadas_ms"] =
        benchmark::Counter(ateTodasAsLinhasAjustadasMs, benchmark::Counter::kAvgIterations);
    estado.counters["linhas_na_lista"] = listaDeResultados->findChild<QTableWidget *>()->rowCount();
}

void ZUNDA_log100000Linhas_base(benchmark::State &estado)
{
    const QString resposta = respostaDoLog();
    for (auto _ : estado)
        benchmark::DoNotOptimize(separaLinhasECampos(logDaResposta(resposta), QLatin1Char('\n')));
}

void ZUNDA_estadoComRedes(benchmark::State &estado)
{
    const QString resposta = respostaDoEstado();
    for (auto _ : estado)
        mostraNaPaginaDeFuncoes(QStringLiteral("EstadoOperacional"), resposta, InterpretadorDeEstado::interpretaEstado(resposta));
    estado.counters["campos"] = resposta.count(QLatin1Char('|')) + 1;
}

void ZUNDA_estadoComRedes_base(benchmark::State &estado)
{
    const QString resposta = respostaDoEstado();
    for (auto _ : estado)
        benchmark::DoNotOptimize(separaLinhasECampos(resposta, QLatin1Char('\n')));
}

} // namespace

// A janela primeiro: o tempo desde o início do processo é o de um programa que acabou de abrir.
BENCHMARK(ZUNDA_janelaPrincipal)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZUNDA_janelaPrincipal_base)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZUNDA_partidaDoExecutavel)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();
// O estado antes do log: depois dele, limpar as cem mil linhas da lista entraria na medida.
BENCHMARK(ZUNDA_estadoComRedes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZUNDA_estadoComRedes_base)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZUNDA_log100000Linhas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZUNDA_log100000Linhas_base)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KOVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUNDA"));
    AmbienteDeTeste ambiente;
    // As sondas da janela batem em portas fechadas de 127.0.0.1, nunca fora da máquina.
    qputenv("ZUNDA_NTP", "127.0.0.1:" + QByteArray::number(portaLivre()));
    qputenv("ZUNDA_SEFAZ_URL", "https://127.0.0.1:" + QByteArray::number(portaLivre()) + "/");
    // Log, ini e os arquivos que os intérpretes gravam ficam no diretório temporário.
    QDir::setCurrent(ambiente.caminho());
    Inicializador::definePerfil(PerfilDeExecucao::zunda(ambiente.caminho()));
    Inicializador::instancia();
    static TelaDeWidgets tela;
    ITelaDaInterface::instala(&tela);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
