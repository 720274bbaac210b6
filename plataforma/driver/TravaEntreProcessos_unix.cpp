#include "TravaEntreProcessos.h"

#include <cerrno>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Um diretório serve se é mesmo um diretório (não um link), do usuário, e fechado aos outros.
bool soDoUsuario(const QByteArray &caminho)
{
    struct stat info = {};
    return ::lstat(caminho.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & 077) == 0;
}

// O_NONBLOCK: uma FIFO no caminho abre na hora, em vez de prender a chamada esperando quem
// escreva; O_NOFOLLOW: um link não leva a outro arquivo. Só um arquivo comum do usuário serve.
int abreArquivoComum(const QByteArray &caminho, int criacao)
{
    const int descritor =
        ::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | criacao, 0600);
    if (descritor < 0)
        return -1;
    struct stat info = {};
    if (::fstat(descritor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(descritor);
        return -1;
    }
    return descritor;
}

quint64 agoraNs()
{
    timespec agora = {};
    ::clock_gettime(CLOCK_MONOTONIC, &agora);
    return quint64(agora.tv_sec) * 1000000000u + quint64(agora.tv_nsec);
}

} // namespace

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

void TravaEntreProcessos::abre()
{
    m_descritor = abreArquivoComum(m_diretorio + '/' + m_nome, O_CREAT);
}

void TravaEntreProcessos::fecha()
{
    // Fechar o descritor devolve a vez.
    if (m_descritor >= 0)
        ::close(int(m_descritor));
    m_descritor = -1;
}

TravaEntreProcessos::Tentativa TravaEntreProcessos::tentaTravar()
{
    if (::flock(int(m_descritor), LOCK_EX | LOCK_NB) == 0)
        return Obtida;
    return errno == EWOULDBLOCK || errno == EINTR ? Ocupada : Inutilizavel;
}

// O bilhete nasce com outro nome e já travado, e só então ganha o nome da fila (a troca de nome é
// atômica): quem olha a fila nunca o vê destravado e o toma por bilhete de um processo morto.
bool TravaEntreProcessos::tiraBilhete()
{
    const QByteArray chegada = instante(agoraNs(), quint64(::getpid()));
    const QByteArray provisorio = m_diretorio + '/' + m_nome + ".novo." + chegada;
    const int descritor = abreArquivoComum(provisorio, O_CREAT | O_EXCL);
    if (descritor < 0)
        return false;
    const QByteArray bilhete = m_diretorio + '/' + prefixoDosBilhetes() + chegada;
    if (::flock(descritor, LOCK_EX | LOCK_NB) != 0 || ::rename(provisorio.constData(), bilhete.constData()) != 0) {
        ::unlink(provisorio.constData());
        ::close(descritor);
        return false;
    }
    m_descritorDoBilhete = descritor;
    m_bilhete = prefixoDosBilhetes() + chegada;
    return true;
}

// Um bilhete cuja trava se obtém é de um processo que morreu sem apagá-lo: sai da fila.
bool TravaEntreProcessos::primeiroDaFila()
{
    DIR *diretorio = ::opendir(m_diretorio.constData());
    if (!diretorio)
        return true;
    const QByteArray prefixo = prefixoDosBilhetes();
    bool primeiro = true;
    while (const dirent *entrada = ::readdir(diretorio)) {
        const QByteArray nome(entrada->d_name);
        if (!nome.startsWith(prefixo) || nome >= m_bilhete)
            continue;
        const QByteArray caminho = m_diretorio + '/' + nome;
        const int outro = abreArquivoComum(caminho, 0);
        if (outro < 0)
            continue;
        if (::flock(outro, LOCK_SH | LOCK_NB) == 0)
            ::unlink(caminho.constData());
        else
            primeiro = false;
        ::close(outro);
        if (!primeiro)
            break;
    }
    ::closedir(diretorio);
    return primeiro;
}

void TravaEntreProcessos::devolveBilhete()
{
    if (m_descritorDoBilhete < 0)
        return;
    ::unlink((m_diretorio + '/' + m_bilhete).constData());
    ::close(int(m_descritorDoBilhete));
    m_descritorDoBilhete = -1;
    m_bilhete.clear();
}
