#include "GravacaoNoDestino.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 blocoDeEscrita = 4096; // cabe num pipe quando o poll diz que há lugar
constexpr int pausaEsperandoLeitorMs = 20;

QString motivo(int erro)
{
    switch (erro) {
    case ENOSPC: return QStringLiteral("sem espaço (disco ou dispositivo cheio)");
    case EDQUOT: return QStringLiteral("cota de disco esgotada");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão");
    case EROFS: return QStringLiteral("sistema de arquivos só de leitura");
    case EIO: return QStringLiteral("erro de entrada e saída no dispositivo");
    case EPIPE: return QStringLiteral("quem lia o FIFO fechou antes do fim");
    case ENXIO:
    case ENODEV: return QStringLiteral("dispositivo ausente");
    default: return QString::fromLocal8Bit(std::strerror(erro));
    }
}

bool falha(QString *erro, const QString &texto)
{
    *erro = texto;
    return false;
}

bool mesmoNo(const struct stat &um, const struct stat &outro)
{
    return um.st_dev == outro.st_dev && um.st_ino == outro.st_ino;
}

bool ehASaidaPadrao(const struct stat &destino)
{
    struct stat saida;
    return fstat(STDOUT_FILENO, &saida) == 0 && mesmoNo(destino, saida);
}

bool diretorioPermiteCriar(const QString &diretorio)
{
    struct stat st;
    const QByteArray nome = QFile::encodeName(diretorio);
    return stat(nome.constData(), &st) == 0 && S_ISDIR(st.st_mode) && access(nome.constData(), W_OK | X_OK) == 0;
}

// SIGPIPE encerraria o processo quando o leitor de um FIFO fecha no meio: fica bloqueado nesta
// thread enquanto se escreve, e o que chegar é consumido (vira EPIPE na escrita).
class SemSigpipe
{
public:
    SemSigpipe()
    {
        sigset_t pendentes;
        sigemptyset(&m_sinal);
        sigaddset(&m_sinal, SIGPIPE);
        sigpending(&pendentes);
        m_jaPendente = sigismember(&pendentes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_sinal, &m_anterior);
    }
    ~SemSigpipe()
    {
        if (!m_jaPendente) {
            const timespec nenhum = {0, 0};
            while (sigtimedwait(&m_sinal, nullptr, &nenhum) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_anterior, nullptr);
    }

private:
    sigset_t m_sinal;
    sigset_t m_anterior;
    bool m_jaPendente = false;
};

// Tudo ou falha: cada bloco só depois de o descritor aceitar mais, e nenhum progresso por
// prazoSemProgressoMs é falha (impressora parada, FIFO que ninguém esvazia).
bool escreveTudo(int fd, const QByteArray &bytes, QString *erro)
{
    const SemSigpipe semSigpipe;
    qint64 enviados = 0;
    while (enviados < bytes.size()) {
        pollfd espera = {fd, POLLOUT, 0};
        const int pronto = poll(&espera, 1, GravacaoNoDestino::prazoSemProgressoMs);
        if (pronto == 0)
            return falha(erro, QStringLiteral("nada saiu em %1 s (%2 de %3 bytes enviados)")
                                   .arg(GravacaoNoDestino::prazoSemProgressoMs / 1000)
                                   .arg(enviados)
                                   .arg(bytes.size()));
        if (pronto < 0 && errno != EINTR)
            return falha(erro, motivo(errno));
        if (pronto < 0)
            continue;
        const ssize_t escritos = write(fd, bytes.constData() + enviados, size_t(qMin(blocoDeEscrita, bytes.size() - enviados)));
        if (escritos < 0 && errno != EAGAIN && errno != EINTR)
            return falha(erro, motivo(errno));
        if (escritos > 0)
            enviados += escritos;
    }
    return true;
}

// Um FIFO sem leitor recusa a abertura sem bloqueio (ENXIO): espera-se um leitor, com prazo.
int abreDireto(const QByteArray &nome, QString *erro)
{
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        const int fd = open(nome.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != ENXIO || espera.elapsed() >= GravacaoNoDestino::prazoDoLeitorMs) {
            *erro = errno == ENXIO ? QStringLiteral("ninguém lendo o FIFO em %1 s").arg(GravacaoNoDestino::prazoDoLeitorMs / 1000)
                                   : motivo(errno);
            return -1;
        }
        QThread::msleep(pausaEsperandoLeitorMs);
    }
}

bool gravaDireto(const GravacaoNoDestino::Destino &destino, const QByteArray &bytes, QString *erro)
{
    if (destino.saidaPadrao)
        return escreveTudo(STDOUT_FILENO, bytes, erro);
    const int fd = abreDireto(QFile::encodeName(destino.caminho), erro);
    if (fd < 0)
        return false;
    const bool escrito = escreveTudo(fd, bytes, erro);
    if (close(fd) != 0 && escrito)
        return falha(erro, motivo(errno));
    return escrito;
}

// A máscara lida sem trocá-la: trocar e voltar deixaria, por um instante, outra thread criar
// arquivos sem máscara nenhuma.
mode_t modoDeArquivoNovo()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        for (const QByteArray &linha : estado.readAll().split('\n')) {
            bool ok = false;
            const mode_t mascara = mode_t(linha.mid(6).trimmed().toUInt(&ok, 8));
            if (linha.startsWith("Umask:") && ok)
                return 0666 & ~mascara;
        }
    }
    const mode_t mascara = umask(0);
    umask(mascara);
    return 0666 & ~mascara;
}

// Gravado num temporário do mesmo diretório, levado ao disco e trocado pelo nome: numa falha, o
// arquivo de antes fica inteiro.
bool gravaTrocando(const GravacaoNoDestino::Destino &destino, const QByteArray &bytes, QString *erro)
{
    const QFileInfo alvo(destino.caminho);
    QByteArray temporario = QFile::encodeName(alvo.absolutePath() + QStringLiteral("/.") + alvo.fileName()
                                              + QStringLiteral(".XXXXXX"));
    const int fd = mkostemp(temporario.data(), O_CLOEXEC);
    if (fd < 0)
        return falha(erro, QStringLiteral("não foi possível criar o arquivo temporário em %1: %2")
                               .arg(alvo.absolutePath(), motivo(errno)));
    struct stat anterior;
    const QByteArray nome = QFile::encodeName(destino.caminho);
    const mode_t modo = destino.tipo == GravacaoNoDestino::Destino::Tipo::Comum && stat(nome.constData(), &anterior) == 0
                            ? anterior.st_mode & 07777
                            : modoDeArquivoNovo();
    bool gravado = fchmod(fd, modo) == 0 && escreveTudo(fd, bytes, erro);
    if (gravado && fsync(fd) != 0)
        gravado = falha(erro, motivo(errno));
    if (close(fd) != 0 && gravado)
        gravado = falha(erro, motivo(errno));
    if (gravado && rename(temporario.constData(), nome.constData()) != 0)
        gravado = falha(erro, motivo(errno));
    if (!gravado) {
        if (erro->isEmpty())
            *erro = motivo(errno);
        unlink(temporario.constData());
    }
    return gravado;
}

} // namespace

bool GravacaoNoDestino::confere(const QString &informado, Destino *destino, QString *erro)
{
    *destino = Destino();
    destino->informado = informado;
    destino->caminho = QFileInfo(informado).absoluteFilePath();
    const QByteArray nome = QFile::encodeName(informado);
    if (informado.isEmpty())
        return falha(erro, QStringLiteral("destino vazio"));
    struct stat st;
    if (stat(nome.constData(), &st) != 0) {
        if (errno != ENOENT)
            return falha(erro, QStringLiteral("%1: %2").arg(informado, motivo(errno)));
        if (lstat(nome.constData(), &st) == 0)
            return falha(erro, QStringLiteral("%1 é um link simbólico para um caminho que não existe").arg(informado));
        if (!diretorioPermiteCriar(QFileInfo(informado).absolutePath()))
            return falha(erro, QStringLiteral("não é possível criar %1: diretório inexistente ou sem permissão de escrita")
                                   .arg(informado));
        return true;
    }
    destino->saidaPadrao = ehASaidaPadrao(st);
    if (S_ISDIR(st.st_mode))
        return falha(erro, QStringLiteral("%1 é um diretório").arg(informado));
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
        return falha(erro, QStringLiteral("%1 não é arquivo comum, dispositivo de caractere nem FIFO").arg(informado));
    if (access(nome.constData(), W_OK) != 0)
        return falha(erro, QStringLiteral("sem permissão de escrita em %1").arg(informado));
    // A saída padrão desviada para um arquivo recebe os bytes pelo descritor que o processo já tem.
    if (!S_ISREG(st.st_mode) || destino->saidaPadrao) {
        destino->tipo = Destino::Tipo::Direto;
        return true;
    }
    char *real = realpath(nome.constData(), nullptr);
    if (!real)
        return falha(erro, QStringLiteral("%1: %2").arg(informado, motivo(errno)));
    destino->caminho = QFile::decodeName(real);
    std::free(real);
    destino->tipo = Destino::Tipo::Comum;
    if (!diretorioPermiteCriar(QFileInfo(destino->caminho).absolutePath()))
        return falha(erro, QStringLiteral("o diretório de %1 não permite criar arquivos: ele não pode ser trocado por "
                                          "inteiro, e nada foi gravado")
                               .arg(informado));
    return true;
}

bool GravacaoNoDestino::grava(const Destino &destino, const QByteArray &bytes, QString *erro)
{
    erro->clear();
    return destino.tipo == Destino::Tipo::Direto ? gravaDireto(destino, bytes, erro)
                                                 : gravaTrocando(destino, bytes, erro);
}

bool GravacaoNoDestino::grava(const QString &informado, const QByteArray &bytes, QString *erro)
{
    Destino destino;
    return confere(informado, &destino, erro) && grava(destino, bytes, erro);
}

bool GravacaoNoDestino::mesmoArquivo(const QString &um, const QString &outro)
{
    struct stat primeiro, segundo;
    return stat(QFile::encodeName(um).constData(), &primeiro) == 0
           && stat(QFile::encodeName(outro).constData(), &segundo) == 0 && mesmoNo(primeiro, segundo);
}
