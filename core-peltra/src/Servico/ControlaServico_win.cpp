/*
 * Binds the process to the Windows service control manager. registraServico hands a one-service
 * table to StartServiceCtrlDispatcherW on the dispatcher thread, and the manager calls the static
 * entry points, which forward through atual. serviceMain registers the control handler, creates a
 * stop event and reports states. A stop control sets the event, which wakes the worker; the worker
 * queues the application's exit, and serviceMain then closes the event and reports stopped.
 */
#include "ControlaServico_p.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

wchar_t nomeDoServico[] = L"PELTRA.SERVICE";

// The names are used only in log text, and any other state is logged as stopped.
const char *nomeDoEstado(DWORD estado)
{
    switch (estado) {
    case SERVICE_START_PENDING: return "SERVICE_START_PENDING";
    case SERVICE_RUNNING: return "SERVICE_RUNNING";
    case SERVICE_STOP_PENDING: return "SERVICE_STOP_PENDING";
    default: return "SERVICE_STOPPED";
    }
}

} // namespace

// The manager calls free functions with no object, so atual must be set before the dispatcher
// starts.
ControlaServico::Privado *ControlaServico::Privado::atual = nullptr;

const char *ControlaServico::nomeDaPlataforma()
{
    return "Windows";
}

void ControlaServico::registraServico(int, char **)
{
    Privado::atual = d.get();
    d->despachante = std::thread([this] {
        SERVICE_TABLE_ENTRYW tabela[] = {{nomeDoServico, &Privado::entradaDoServico}, {nullptr, nullptr}};
        // StartServiceCtrlDispatcherW blocks until the service stops. It fails when the process
        // was not started by the manager, such as from a console, and semInicio then releases
        // aguardaInicio.
        if (StartServiceCtrlDispatcherW(tabela)) {
            qWarning("[ControlaServicoWin] Registrado servico Windows");
            return;
        }
        qWarning("[ControlaServicoWin] Erro %lu registrando servico Windows", GetLastError());
        d->semInicio = true;
    });
}

void ControlaServico::Privado::serviceMain()
{
    qWarning("[ControlaServicoWin] ServiceMain()");
    statusHandle = RegisterServiceCtrlHandlerW(nomeDoServico, &Privado::entradaDoTratador);
    if (!statusHandle) {
        qWarning("[ControlaServicoWin] RegisterServiceCtrlHandler returned NULL");
        semInicio = true;
        return;
    }
    qDebug("[ControlaServicoWin] RegisterServiceCtrlHandler()");

    // Each reporta overwrites the state, accepted controls, exit code and checkpoint, so only the
    // service type is set once here.
    status = SERVICE_STATUS{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    reporta(SERVICE_START_PENDING, 0, 0, 0);

    // The event is manual-reset and starts unsignalled, so once set it stays set for the worker's
    // wait.
    eventoParada = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!eventoParada) {
        // The creation error goes out as the exit code, and the service is reported stopped before
        // it ever ran.
        reporta(SERVICE_STOPPED, 0, GetLastError(), 1);
        semInicio = true;
        return;
    }
    // Only from here does the manager accept a stop, because SERVICE_ACCEPT_STOP is first reported
    // now.
    reporta(SERVICE_RUNNING, SERVICE_ACCEPT_STOP, 0, 0);
    std::thread trabalhador([this] { serviceWorkerThread(); });
    trabalhador.join();
    CloseHandle(eventoParada);
    reporta(SERVICE_STOPPED, 0, 0, 3);
}

void ControlaServico::Privado::serviceCtrlHandler(DWORD controle)
{
    qWarning("[ControlaServicoWin] ServiceCtrlHandler()");
    if (controle != SERVICE_CONTROL_STOP)
        return;
    qWarning("[ControlaServicoWin] SERVICE_CONTROL_STOP");
    // A repeated stop while already stop-pending is ignored.
    if (status.dwCurrentState != SERVICE_RUNNING)
        return;
    // Reporting no accepted controls keeps the manager from sending further controls while the
    // stop is in progress.
    status.dwCurrentState = SERVICE_STOP_PENDING;
    status.dwControlsAccepted = 0;
    status.dwWin32ExitCode = 0;
    status.dwCheckPoint = 4;
    if (!SetServiceStatus(statusHandle, &status))
        OutputDebugStringW(L"My Sample Service: ServiceCtrlHandler: SetServiceStatus returned error");
    SetEvent(eventoParada);
}

// Espera o evento sem prazo: a parada vale na hora, dentro dos 3 s que o gerenciador espera.
void ControlaServico::Privado::serviceWorkerThread()
{
    qWarning("[ControlaServicoWin] ServiceWorkerThread()");
    qDebug("[ControlaServicoWin] Iniciando servico");
    iniciado = true;
    WaitForSingleObject(eventoParada, INFINITE);
    qWarning("[ControlaServicoWin] Encerrando servico.");
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void ControlaServico::Privado::reporta(DWORD estado, DWORD controlesAceitos, DWORD codigoDeSaida, DWORD checkPoint)
{
    status.dwCurrentState = estado;
    status.dwControlsAccepted = controlesAceitos;
    status.dwWin32ExitCode = codigoDeSaida;
    status.dwCheckPoint = checkPoint;
    // On failure the error goes both to the debugger output and to the Qt log.
    if (SetServiceStatus(statusHandle, &status)) {
        qDebug("[ControlaServicoWin] SetServiceStatus.%s", nomeDoEstado(estado));
        return;
    }
    OutputDebugStringW(L"My Sample Service: ServiceMain: SetServiceStatus returned error");
    qWarning("[ControlaServicoWin] SetServiceStatus.%s returned error()", nomeDoEstado(estado));
}
