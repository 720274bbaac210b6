#include "EncerramentoPorSinal.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

// Sinalizado quando o encerramento deixa de existir, no fim do programa.
HANDLE terminou = nullptr;

// O console avisa numa thread dele: o laço de eventos termina pela própria fila, como com os
// sinais no Unix. Fechando a janela do console, o processo acaba assim que o tratador volta:
// ele espera o programa terminar, dentro dos 5 s que o Windows dá.
BOOL WINAPI trata(DWORD evento)
{
    if (evento != CTRL_C_EVENT && evento != CTRL_BREAK_EVENT && evento != CTRL_CLOSE_EVENT)
        return FALSE;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    if (evento == CTRL_CLOSE_EVENT)
        WaitForSingleObject(terminou, 4000);
    return TRUE;
}

} // namespace

EncerramentoPorSinal::EncerramentoPorSinal(QObject *parent)
    : QObject(parent)
{
}

EncerramentoPorSinal::~EncerramentoPorSinal()
{
    if (!terminou)
        return;
    SetEvent(terminou);
    SetConsoleCtrlHandler(&trata, FALSE);
}

// Ctrl+C, Ctrl+Break (o que um processo pai manda com GenerateConsoleCtrlEvent) e o fechamento
// do console fazem o papel de SIGINT e SIGTERM.
bool EncerramentoPorSinal::instala(QString *erro)
{
    terminou = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!terminou || !SetConsoleCtrlHandler(&trata, TRUE)) {
        *erro = QStringLiteral("não foi possível tratar Ctrl+C e Ctrl+Break: erro %1").arg(GetLastError());
        return false;
    }
    return true;
}
