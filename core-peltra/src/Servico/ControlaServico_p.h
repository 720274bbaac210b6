#ifndef CONTROLASERVICO_P_H
#define CONTROLASERVICO_P_H

#include "ControlaServico.h"

#include <atomic>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <condition_variable>
#include <mutex>
#endif

// O estado do controle do serviço: o que o programa espera, comum, e a ligação com o
// gerenciador de cada plataforma.
struct ControlaServico::Privado
{
    std::atomic<bool> iniciado{false};
    // O gerenciador nunca vai iniciar o serviço: o programa deixa de esperar.
    std::atomic<bool> semInicio{false};
    // Entrega o processo ao gerenciador e volta quando o serviço parou.
    std::thread despachante;

    void serviceMain();
    void serviceWorkerThread();

#ifdef _WIN32
    // O gerenciador de serviços chama funções soltas; o processo tem um serviço só.
    static Privado *atual;
    static VOID WINAPI entradaDoServico(DWORD, LPWSTR *) { atual->serviceMain(); }
    static VOID WINAPI entradaDoTratador(DWORD controle) { atual->serviceCtrlHandler(controle); }

    SERVICE_STATUS status{};
    SERVICE_STATUS_HANDLE statusHandle = nullptr;
    HANDLE eventoParada = nullptr;

    void serviceCtrlHandler(DWORD controle);
    void reporta(DWORD estado, DWORD controlesAceitos, DWORD codigoDeSaida, DWORD checkPoint);
#else
    enum class Estado { Parado = 1, PartidaPendente = 2, ParadaPendente = 3, Rodando = 4 };

    std::atomic<Estado> estado{Estado::Parado};
    std::thread tratadorDeControles;
    std::mutex mutexParada;
    std::condition_variable eventoParada;
    bool paradaSinalizada = false;

    bool registraTratador();
    void serviceCtrlHandler(char controle);
    void reporta(Estado novo);
    void sinalizaParada();
#endif
};

#endif
