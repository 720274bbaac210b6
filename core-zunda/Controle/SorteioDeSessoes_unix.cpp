#include "SorteioDeSessoes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int pausaEntreTentativasMs = 10;
constexpr int maiorArquivo = 64 * 1024;

// O diretório é do usuário e só dele; um 0755 de uma versão anterior é fechado.
bool diretorioDoUsuario(const QString &caminho)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    const QByteArray nome = QFile::encodeName(caminho);
    if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat dados{};
    if (::lstat(nome.constData(), &dados) != 0 || !S_ISDIR(dados.st_mode) || dados.st_uid != ::getuid())
        return false;
    return (dados.st_mode & 077) == 0 || ::chmod(nome.constData(), 0700) == 0;
}

// Uma trava esquecida por um processo vivo não segura ninguém além do prazo.
bool trava(int descritor)
{
    QElapsedTimer relogio;
    relogio.start();
    while (::flock(descritor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (relogio.elapsed() >= SorteioDeSessoes::esperaDaTravaMs)
            return false;
        QThread::msleep(pausaEntreTentativasMs);
    }
    return true;
}

} // namespace

// Sem seguir link (o alvo seria sobrescrito), sem travar numa FIFO, só um arquivo comum do usuário.
bool SorteioDeSessoes::sorteiaNoArquivo(int *numero)
{
    if (!diretorioDoUsuario(QFileInfo(m_arquivo).absolutePath()))
        return false;
    const int descritor = ::open(QFile::encodeName(m_arquivo).constData(),
                                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (descritor < 0)
        return false;
    struct stat dados{};
    bool sorteado = ::fstat(descritor, &dados) == 0 && S_ISREG(dados.st_mode) && dados.st_uid == ::getuid()
                    && ((dados.st_mode & 077) == 0 || ::fchmod(descritor, 0600) == 0) && trava(descritor);
    if (sorteado) {
        QByteArray conteudo(maiorArquivo, '\0');
        const ssize_t lido = ::pread(descritor, conteudo.data(), size_t(conteudo.size()), 0);
        conteudo.truncate(lido > 0 ? int(lido) : 0);
        QByteArray regravado;
        *numero = sorteiaComOsDoArquivo(conteudo, &regravado);
        // Sem sincronizar com o disco: um arquivo perdido numa queda só esquece números.
        if (::ftruncate(descritor, 0) == 0)
            (void)::pwrite(descritor, regravado.constData(), size_t(regravado.size()), 0);
    }
    ::close(descritor);
    return sorteado;
}
