// A vez entre processos do mesmo usuário (não roda no CI; veja docs/performance.md): 4 e depois 8
// processos chamam ConsultarSAT em laço pela biblioteca do driver, pelo zuraduvuduz, até um
// equipamento de teste que responde na hora. Cada um conta as chamadas atendidas no tempo dado;
// a vez por ordem de chegada dá a todos quase o mesmo número. Só 127.0.0.1.
//
//     vez_entre_processos [segundos=20]

#include "AmbienteDeTeste.h"
#include "EquipamentoNoTerminal.h"
#include "ExportacoesDoDriver.h"
#include "ReceptorQueNaoLe.h"
#include "ServicoEmTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Um processo chamador: chamadas atendidas até o prazo, e a maior espera por uma delas.
int chama(int segundos)
{
    const QDeadlineTimer prazo(qint64(segundos) * 1000);
    int atendidas = 0;
    qint64 maiorEsperaMs = 0;
    for (int sessao = 1; !prazo.hasExpired(); ++sessao) {
        QElapsedTimer espera;
        espera.start();
        if (*ConsultarSAT(sessao % 900000 + 1) != '\0')
            ++atendidas;
        maiorEsperaMs = std::max(maiorEsperaMs, espera.elapsed());
    }
    std::printf("%d %lld\n", atendidas, maiorEsperaMs);
    return 0;
}

void rodada(const QString &programa, int processos, int segundos)
{
    std::vector<std::unique_ptr<QProcess>> chamadores;
    for (int i = 0; i < processos; ++i) {
        chamadores.push_back(std::make_unique<QProcess>());
        chamadores.back()->start(programa, {QStringLiteral("--chamador"), QString::number(segundos)});
    }
    std::vector<int> atendidas;
    QStringList esperas;
    for (auto &chamador : chamadores) {
        chamador->waitForFinished(segundos * 1000 + 120000);
        const QList<QByteArray> campos = chamador->readAllStandardOutput().trimmed().split(' ');
        atendidas.push_back(campos.value(0).toInt());
        esperas << QString::fromUtf8(campos.value(1));
    }
    QStringList contagens;
    for (int n : atendidas)
        contagens << QString::number(n);
    const auto [menor, maior] = std::minmax_element(atendidas.cbegin(), atendidas.cend());
    std::printf("%d processos, %d s: chamadas atendidas por processo %s; menor/maior %.2f; maior espera por uma "
                "chamada (ms) %s\n",
                processos, segundos, qPrintable(contagens.join(QLatin1Char(' '))),
                *maior > 0 ? double(*menor) / *maior : 0.0, qPrintable(esperas.join(QLatin1Char(' '))));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.value(1) == QLatin1String("--chamador"))
        return chama(argumentos.value(2).toInt());
    const int segundos = argumentos.value(1, QStringLiteral("20")).toInt();
    if (segundos <= 0) {
        std::fprintf(stderr, "uso: vez_entre_processos [segundos=20]\n");
        return 2;
    }
    AmbienteDeTeste ambiente;
    EquipamentoNoTerminal equipamento;
    ReceptorQueNaoLe receptor;
    ServicoEmTeste servico(equipamento.porta(), receptor.serverPort());
    if (!servico.inicia()) {
        std::fprintf(stderr, "a ponte não subiu\n");
        return 1;
    }
    ServicoEmTeste::defineTempoLimite(60000);
    for (int processos : {4, 8})
        rodada(QCoreApplication::applicationFilePath(), processos, segundos);
    return 0;
}
