#include "TravaEntreProcessos.h"

#include <algorithm>
#include <thread>

namespace {

const int esperaMaximaMs = 20;

} // namespace

TravaEntreProcessos::TravaEntreProcessos(const QByteArray &enderecoDaPonte)
    : m_diretorio(diretorioDoUsuario())
    , m_nome(nomeDoArquivo(enderecoDaPonte))
{
    if (!m_diretorio.isEmpty())
        abre();
}

TravaEntreProcessos::~TravaEntreProcessos()
{
    devolveBilhete();
    fecha();
}

QByteArray TravaEntreProcessos::nomeDoArquivo(const QByteArray &enderecoDaPonte)
{
    QByteArray nome = enderecoDaPonte;
    // O endereço vira parte de um nome de arquivo: os ":" do IPv6 e o que mais não for seguro saem.
    for (char &c : nome) {
        const bool seguro = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                            || c == '.' || c == '-';
        if (!seguro)
            c = '_';
    }
    return "dllsat-" + nome + ".lock";
}

// Largura fixa: a ordem dos nomes é a ordem dos instantes.
QByteArray TravaEntreProcessos::instante(quint64 marcaDeTempo, quint64 processo)
{
    return QByteArray::number(marcaDeTempo).rightJustified(20, '0') + '.'
           + QByteArray::number(processo).rightJustified(10, '0');
}

bool TravaEntreProcessos::adquire(const Prazo &prazo)
{
    if (m_descritor < 0)
        return true;
    const bool naFila = tiraBilhete();
    // A trava não tem espera com prazo: quem é o primeiro da fila tenta de novo com intervalos
    // curtos e crescentes; os outros só olham a fila.
    for (int esperaMs = 1;; esperaMs = std::min(esperaMs * 2, esperaMaximaMs)) {
        if (!naFila || primeiroDaFila()) {
            const Tentativa tentativa = tentaTravar();
            if (tentativa != Ocupada) {
                devolveBilhete();
                return true; // inutilizável: segue sem ela, como sem o arquivo
            }
        }
        if (prazo.esgotado()) {
            devolveBilhete();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(esperaMs, prazo.restanteMs())));
    }
}
