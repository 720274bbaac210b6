#include "TravaEntreProcessos.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O mesmo diretório para todos os usuários: a ponte atende a máquina inteira.
const char *const diretorioDasTravas = "/tmp/";
const int esperaMaximaMs = 20;

} // namespace

TravaEntreProcessos::TravaEntreProcessos(const QByteArray &enderecoDaPonte)
{
    abre(caminhoDoArquivo(enderecoDaPonte));
}

TravaEntreProcessos::~TravaEntreProcessos()
{
    // Fechar o descritor devolve a vez.
    if (m_descritor >= 0)
        ::close(m_descritor);
}

QByteArray TravaEntreProcessos::caminhoDoArquivo(const QByteArray &enderecoDaPonte)
{
    QByteArray nome = enderecoDaPonte;
    // O endereço vira parte de um nome de arquivo: os ":" do IPv6 e o que mais não for seguro saem.
    for (char &c : nome) {
        const bool seguro = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                            || c == '.' || c == '-';
        if (!seguro)
            c = '_';
    }
    return diretorioDasTravas + ("dllsat-" + nome + ".lock");
}

void TravaEntreProcessos::abre(const QByteArray &caminho)
{
    // Abre sem criar primeiro: num diretório com sticky bit, O_CREAT sobre o arquivo de outro
    // usuário é recusado (protected_regular). O_NOFOLLOW: um link simbólico plantado ali não serve.
    const int modo = O_RDONLY | O_NOFOLLOW | O_CLOEXEC;
    m_descritor = ::open(caminho.constData(), modo);
    if (m_descritor >= 0 || errno != ENOENT)
        return;
    m_descritor = ::open(caminho.constData(), modo | O_CREAT | O_EXCL, 0644);
    if (m_descritor >= 0)
        ::fchmod(m_descritor, 0644); // legível por todos, seja qual for a umask
    else if (errno == EEXIST)
        m_descritor = ::open(caminho.constData(), modo);
}

bool TravaEntreProcessos::adquire(const Prazo &prazo)
{
    if (m_descritor < 0)
        return true;
    // flock não tem espera com prazo: tenta de novo com intervalos curtos e crescentes.
    for (int esperaMs = 1;; esperaMs = std::min(esperaMs * 2, esperaMaximaMs)) {
        if (::flock(m_descritor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true; // trava inutilizável: segue sem ela, como sem o arquivo
        if (prazo.esgotado())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(esperaMs, prazo.restanteMs())));
    }
}
