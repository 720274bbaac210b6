#include "TravaEntreProcessos.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int esperaMaximaMs = 20;

// Um diretório serve se é mesmo um diretório (não um link), do usuário, e fechado aos outros.
bool soDoUsuario(const QByteArray &caminho)
{
    struct stat info = {};
    return ::lstat(caminho.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & 077) == 0;
}

} // namespace

TravaEntreProcessos::TravaEntreProcessos(const QByteArray &enderecoDaPonte)
{
    const QByteArray diretorio = diretorioDoUsuario();
    if (!diretorio.isEmpty())
        abre(diretorio + '/' + nomeDoArquivo(enderecoDaPonte));
}

TravaEntreProcessos::~TravaEntreProcessos()
{
    // Fechar o descritor devolve a vez.
    if (m_descritor >= 0)
        ::close(m_descritor);
}

// O diretório de execução da sessão ($XDG_RUNTIME_DIR) ou, sem ele, um do usuário em /tmp.
// Vazio quando nenhum dos dois é só do usuário: quem criou antes o de /tmp não o entrega a ninguém.
QByteArray TravaEntreProcessos::diretorioDoUsuario()
{
    const QByteArray execucao = qgetenv("XDG_RUNTIME_DIR");
    if (execucao.startsWith('/') && soDoUsuario(execucao))
        return execucao;
    const QByteArray proprio = "/tmp/dllsat-" + QByteArray::number(qulonglong(::geteuid()));
    ::mkdir(proprio.constData(), 0700);
    return soDoUsuario(proprio) ? proprio : QByteArray();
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

void TravaEntreProcessos::abre(const QByteArray &caminho)
{
    // O_NONBLOCK: uma FIFO no caminho abre na hora, em vez de prender a chamada esperando quem
    // escreva; O_NOFOLLOW: um link não leva a outro arquivo. Só um arquivo comum do usuário serve.
    m_descritor = ::open(caminho.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (m_descritor < 0)
        return;
    struct stat info = {};
    if (::fstat(m_descritor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(m_descritor);
        m_descritor = -1;
    }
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
