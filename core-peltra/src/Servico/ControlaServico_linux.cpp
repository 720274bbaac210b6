/*
 * On Linux the platform code stands in for a service manager through a pipe. The signal handler
 * and serviceMain write control bytes into it, and a control thread reads them and turns a stop
 * byte into a stop request. A worker thread waits on a condition variable and, once stopped, asks
 * the Qt event loop to exit. serviceMain runs on the dispatcher thread in a fixed order: register
 * the handlers, report starting and running, wait for the worker, report stopped, then end and
 * join the control thread.
 */
#include "ControlaServico_p.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <systemd/sd-daemon.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

// No Linux o gerenciador (systemd, ou quem roda o programa) só inicia o processo:
// o registro sempre dá certo e a rotina principal do serviço roda em seguida.
// SIGTERM e SIGINT fazem o papel do controle de parada.

namespace {

// One is a stop request. Zero tells the control thread to leave its read loop, so it never reaches
// serviceCtrlHandler.
constexpr char controleParada = 1;
constexpr char controleFimDoDespacho = 0;

// The pipe holds -1 until registraTratador opens it. The signal handler and serviceMain write into
// index 1, and the control thread reads index 0.
int tuboDeControle[2] = {-1, -1};

// Só o que é seguro num tratador de sinal: escrever um byte no tubo.
void trataSinal(int)
{
    const char controle = controleParada;
    [[maybe_unused]] const ssize_t escritos = ::write(tuboDeControle[1], &controle, 1);
}

} // namespace

const char *ControlaServico::nomeDaPlataforma()
{
    return "Linux";
}

void ControlaServico::registraServico(int, char **)
{
    // The dispatcher thread runs serviceMain to the end, so aguardaFim's join returns only after
    // Parado has been reported and the control thread has finished.
    d->despachante = std::thread([this] {
        d->serviceMain();
        qWarning("[ControlaServicoWin] Registrado servico Windows");
    });
}

void ControlaServico::Privado::serviceMain()
{
    qWarning("[ControlaServicoWin] ServiceMain()");
    // semInicio makes aguardaInicio return false instead of polling forever.
    if (!registraTratador()) {
        qWarning("[ControlaServicoWin] RegisterServiceCtrlHandler returned NULL");
        semInicio = true;
        return;
    }
    qDebug("[ControlaServicoWin] RegisterServiceCtrlHandler()");

    // There is nothing to wait for, so running is reported right after starting. READY=1 tells
    // systemd that startup is complete.
    reporta(Estado::PartidaPendente);
    reporta(Estado::Rodando);
    // The worker blocks until a stop is signalled. The join keeps serviceMain waiting, so Parado
    // is reported only after the exit has been queued.
    std::thread trabalhador([this] { serviceWorkerThread(); });
    trabalhador.join();
    reporta(Estado::Parado);

    // The pipe is never closed, so without this zero byte the control thread would stay blocked in
    // read and the join below would never return.
    const char fim = controleFimDoDespacho;
    [[maybe_unused]] const ssize_t escritos = ::write(tuboDeControle[1], &fim, 1);
    tratadorDeControles.join();
}

bool ControlaServico::Privado::registraTratador()
{
    if (::pipe2(tuboDeControle, O_CLOEXEC) != 0)
        return false;
    struct sigaction acao {};
    acao.sa_handler = trataSinal;
    sigemptyset(&acao.sa_mask);
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    acao.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &acao, nullptr) != 0 || ::sigaction(SIGINT, &acao, nullptr) != 0)
        return false;

    // For example, SIGTERM writes byte 1, which reaches serviceCtrlHandler(1). A read error or a
    // zero byte ends the loop.
    tratadorDeControles = std::thread([this] {
        char controle = controleFimDoDespacho;
        while (::read(tuboDeControle[0], &controle, 1) == 1 && controle != controleFimDoDespacho)
            serviceCtrlHandler(controle);
    });
    return true;
}

void ControlaServico::Privado::serviceCtrlHandler(char controle)
{
    qWarning("[ControlaServicoWin] ServiceCtrlHandler()");
    if (controle != controleParada)
        return;
    qWarning("[ControlaServicoWin] SERVICE_CONTROL_STOP");
    // A second signal after ParadaPendente finds the state is no longer Rodando, so a stop is
    // reported and signalled only once.
    if (estado.load() != Estado::Rodando)
        return;
    reporta(Estado::ParadaPendente);
    sinalizaParada();
}

void ControlaServico::Privado::serviceWorkerThread()
{
    qWarning("[ControlaServicoWin] ServiceWorkerThread()");
    qDebug("[ControlaServicoWin] Iniciando servico");
    iniciado = true;
    {
        std::unique_lock<std::mutex> trava(mutexParada);
        // The predicate covers spurious wakeups and a stop that was signalled before the wait
        // began.
        eventoParada.wait(trava, [this] { return paradaSinalizada; });
    }
    qWarning("[ControlaServicoWin] Encerrando servico.");
    // This runs on the worker thread, so the exit is posted to the main thread's event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void ControlaServico::Privado::sinalizaParada()
{
    {
        std::lock_guard<std::mutex> trava(mutexParada);
        // Setting the flag under the mutex means the waiting predicate cannot miss it between its
        // check and its sleep.
        paradaSinalizada = true;
    }
    eventoParada.notify_all();
}

// Os estados vão para o log com os textos de sempre e, sob o systemd, para o systemd.
void ControlaServico::Privado::reporta(Estado novo)
{
    // The state is stored before notifying so that serviceCtrlHandler sees Rodando as soon as it
    // is reported.
    estado = novo;
    const char *nome = nullptr;
    const char *aviso = nullptr;
    switch (novo) {
    case Estado::PartidaPendente: nome = "SERVICE_START_PENDING"; aviso = "STATUS=Iniciando"; break;
    case Estado::Rodando: nome = "SERVICE_RUNNING"; aviso = "READY=1\nSTATUS=Rodando"; break;
    case Estado::ParadaPendente: nome = "SERVICE_STOP_PENDING"; aviso = "STOPPING=1"; break;
    case Estado::Parado: nome = "SERVICE_STOPPED"; aviso = "STATUS=Parado"; break;
    }
    // sd_notify returns 0 when not running under systemd, so only a real failure is logged as an
    // error.
    if (::sd_notify(0, aviso) < 0)
        qWarning("[ControlaServicoWin] SetServiceStatus.%s returned error()", nome);
    else
        qDebug("[ControlaServicoWin] SetServiceStatus.%s", nome);
}
