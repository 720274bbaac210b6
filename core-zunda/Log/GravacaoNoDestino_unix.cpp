#include "GravacaoNoDestino.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// Entre a conferência e a gravação ficam abertos o diretório (onde a troca acontece) e o nó conferido.
struct GravacaoNoDestino::Aberto
{
    int diretorio = -1;
    int no = -1; // só como referência (O_PATH): abrir um FIFO ou dispositivo para escrever fica para a gravação
    QByteArray nome;
    struct stat estado = {};
    ~Aberto();
};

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

// O nó aberto, pelo caminho que o kernel dá ao descritor: reabri-lo assim leva ao mesmo nó, seja
// qual for o nome que o diretório tenha agora.
QByteArray caminhoDoDescritor(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

bool diretorioPermiteCriar(int diretorio)
{
    return faccessat(diretorio, ".", W_OK | X_OK, 0) == 0;
}

// Um link é seguido só quando é de quem roda o programa ou de root, como o kernel faz nos
// diretórios compartilhados: o dono de um diretório não desvia para onde quiser quem grava nele.
bool linkConfiavel(const struct stat &link)
{
    return link.st_uid == geteuid() || link.st_uid == 0;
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

// Um FIFO sem leitor recusa a abertura sem bloqueio (ENXIO): espera-se um leitor, com prazo. É o
// nó aberto na conferência que se reabre para escrever, não o nome.
int abreDireto(int no, QString *erro)
{
    const QByteArray nome = caminhoDoDescritor(no);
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
    const int fd = abreDireto(destino.aberto->no, erro);
    if (fd < 0)
        return false;
    struct stat aberto;
    if (fstat(fd, &aberto) != 0 || !mesmoNo(aberto, destino.aberto->estado)) {
        close(fd);
        return falha(erro, QStringLiteral("%1 mudou depois de conferido").arg(destino.informado));
    }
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
// arquivo de antes fica inteiro. O temporário é criado e trocado no diretório aberto na conferência.
bool gravaTrocando(const GravacaoNoDestino::Destino &destino, const QByteArray &bytes, QString *erro)
{
    const GravacaoNoDestino::Aberto &aberto = *destino.aberto;
    QByteArray temporario;
    int fd = -1;
    for (int tentativa = 0; fd < 0 && tentativa < 100; ++tentativa) {
        temporario = '.' + aberto.nome + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = openat(aberto.diretorio, temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return falha(erro, QStringLiteral("não foi possível criar o arquivo temporário em %1: %2")
                               .arg(QFileInfo(destino.caminho).absolutePath(), motivo(errno)));
    const mode_t modo = destino.tipo == GravacaoNoDestino::Destino::Tipo::Comum ? aberto.estado.st_mode & 07777
                                                                                : modoDeArquivoNovo();
    bool gravado = fchmod(fd, modo) == 0 && escreveTudo(fd, bytes, erro);
    if (gravado && fsync(fd) != 0)
        gravado = falha(erro, motivo(errno));
    if (close(fd) != 0 && gravado)
        gravado = falha(erro, motivo(errno));
    if (gravado && renameat(aberto.diretorio, temporario.constData(), aberto.diretorio, aberto.nome.constData()) != 0)
        gravado = falha(erro, motivo(errno));
    if (!gravado) {
        if (erro->isEmpty())
            *erro = motivo(errno);
        unlinkat(aberto.diretorio, temporario.constData(), 0);
    }
    return gravado;
}

// O diretório de um caminho aberto e o último nome aberto sem seguir link.
bool abreSemSeguir(const QString &caminho, GravacaoNoDestino::Aberto *aberto)
{
    const QFileInfo info(caminho);
    // "dir/", "dir/." e "dir/..": o próprio diretório, que a conferência recusa.
    const QString nome = info.fileName();
    const bool soDiretorio = nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..");
    aberto->nome = soDiretorio ? QByteArrayLiteral(".") : QFile::encodeName(nome);
    aberto->diretorio = open(QFile::encodeName(soDiretorio ? caminho : info.absolutePath()).constData(),
                             O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (aberto->diretorio < 0)
        return false;
    aberto->no = openat(aberto->diretorio, aberto->nome.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    return aberto->no >= 0 && fstat(aberto->no, &aberto->estado) == 0;
}

// Os links da cadeia depois do primeiro também precisam ser confiáveis. Devolve o nó onde a cadeia
// termina (para conferir que é o mesmo que a abertura alcançou), ou nada quando ela termina num
// nome que só o kernel resolve (/proc/self/fd/1 de um pipe).
bool confereCadeia(const QString &informado, QString caminho, QByteArray conteudo, struct stat *fim, bool *resolvida,
                   QString *erro)
{
    *resolvida = false;
    for (int passo = 0; passo < 40; ++passo) {
        const QString proximo = QFileInfo(QDir(QFileInfo(caminho).absolutePath()), QFile::decodeName(conteudo)).absoluteFilePath();
        const QByteArray nome = QFile::encodeName(proximo);
        if (lstat(nome.constData(), fim) != 0)
            return true;
        if (!S_ISLNK(fim->st_mode)) {
            *resolvida = true;
            return true;
        }
        if (!linkConfiavel(*fim))
            return falha(erro, QStringLiteral("%1 passa por %2, um link simbólico de outro usuário: não é seguido")
                                   .arg(informado, proximo));
        char alvo[4096];
        const ssize_t tamanho = readlink(nome.constData(), alvo, sizeof alvo);
        if (tamanho < 0)
            return true;
        caminho = proximo;
        conteudo = QByteArray(alvo, int(tamanho));
    }
    return falha(erro, QStringLiteral("%1: links simbólicos demais").arg(informado));
}

// Um link confiável é seguido pela abertura; o arquivo comum alcançado é trocado no seu diretório,
// que se abre pelo caminho que o kernel dá ao nó, e o nome lá precisa levar ao mesmo nó.
bool segueLink(const GravacaoNoDestino::Destino &destino, GravacaoNoDestino::Aberto *aberto, QString *caminho,
               QString *erro)
{
    const QString &informado = destino.informado;
    if (!linkConfiavel(aberto->estado))
        return falha(erro, QStringLiteral("%1 é um link simbólico de outro usuário: não é seguido").arg(informado));
    char alvo[4096];
    const ssize_t tamanho = readlinkat(aberto->diretorio, aberto->nome.constData(), alvo, sizeof alvo);
    struct stat fimDaCadeia;
    bool resolvida = false;
    if (tamanho < 0)
        return falha(erro, QStringLiteral("%1: %2").arg(informado, motivo(errno)));
    if (!confereCadeia(informado, destino.caminho, QByteArray(alvo, int(tamanho)), &fimDaCadeia, &resolvida, erro))
        return false;
    const int seguido = openat(aberto->diretorio, aberto->nome.constData(), O_PATH | O_CLOEXEC);
    if (seguido < 0)
        return falha(erro, errno == ENOENT ? QStringLiteral("%1 é um link simbólico para um caminho que não existe").arg(informado)
                                           : QStringLiteral("%1: %2").arg(informado, motivo(errno)));
    close(aberto->no);
    aberto->no = seguido;
    if (fstat(seguido, &aberto->estado) != 0)
        return falha(erro, QStringLiteral("%1: %2").arg(informado, motivo(errno)));
    if (resolvida && !mesmoNo(fimDaCadeia, aberto->estado))
        return falha(erro, QStringLiteral("%1 mudou durante a conferência").arg(informado));
    if (!S_ISREG(aberto->estado.st_mode) || ehASaidaPadrao(aberto->estado))
        return true;
    char real[4096];
    const ssize_t tamanhoReal = readlink(caminhoDoDescritor(seguido).constData(), real, sizeof real);
    if (tamanhoReal < 0)
        return falha(erro, QStringLiteral("%1: %2").arg(informado, motivo(errno)));
    *caminho = QFile::decodeName(QByteArray(real, int(tamanhoReal)));
    const struct stat alcancado = aberto->estado;
    close(aberto->diretorio);
    close(aberto->no);
    *aberto = GravacaoNoDestino::Aberto();
    if (!abreSemSeguir(*caminho, aberto) || !mesmoNo(aberto->estado, alcancado))
        return falha(erro, QStringLiteral("%1 mudou durante a conferência").arg(informado));
    return true;
}

} // namespace

GravacaoNoDestino::Aberto::~Aberto()
{
    if (no >= 0)
        close(no);
    if (diretorio >= 0)
        close(diretorio);
}

bool GravacaoNoDestino::confere(const QString &informado, Destino *destino, QString *erro)
{
    *destino = Destino();
    destino->informado = informado;
    destino->caminho = QFileInfo(informado).absoluteFilePath();
    if (informado.isEmpty())
        return falha(erro, QStringLiteral("destino vazio"));
    const auto aberto = std::make_shared<Aberto>();
    if (!abreSemSeguir(destino->caminho, aberto.get())) {
        if (aberto->diretorio < 0 || errno != ENOENT)
            return aberto->diretorio < 0 && (errno == ENOENT || errno == ENOTDIR || errno == EACCES)
                       ? falha(erro, QStringLiteral("não é possível criar %1: diretório inexistente ou sem permissão de escrita")
                                         .arg(informado))
                       : falha(erro, QStringLiteral("%1: %2").arg(informado, motivo(errno)));
        if (!diretorioPermiteCriar(aberto->diretorio))
            return falha(erro, QStringLiteral("não é possível criar %1: diretório inexistente ou sem permissão de escrita")
                                   .arg(informado));
        destino->aberto = aberto;
        return true;
    }
    if (S_ISLNK(aberto->estado.st_mode) && !segueLink(*destino, aberto.get(), &destino->caminho, erro))
        return false;
    const struct stat &st = aberto->estado;
    destino->saidaPadrao = ehASaidaPadrao(st);
    if (S_ISDIR(st.st_mode))
        return falha(erro, QStringLiteral("%1 é um diretório").arg(informado));
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
        return falha(erro, QStringLiteral("%1 não é arquivo comum, dispositivo de caractere nem FIFO").arg(informado));
    if (access(caminhoDoDescritor(aberto->no).constData(), W_OK) != 0)
        return falha(erro, QStringLiteral("sem permissão de escrita em %1").arg(informado));
    destino->aberto = aberto;
    // A saída padrão desviada para um arquivo recebe os bytes pelo descritor que o processo já tem.
    if (!S_ISREG(st.st_mode) || destino->saidaPadrao) {
        destino->tipo = Destino::Tipo::Direto;
        return true;
    }
    destino->tipo = Destino::Tipo::Comum;
    if (!diretorioPermiteCriar(aberto->diretorio))
        return falha(erro, QStringLiteral("o diretório de %1 não permite criar arquivos: ele não pode ser trocado por "
                                          "inteiro, e nada foi gravado")
                               .arg(informado));
    return true;
}

bool GravacaoNoDestino::grava(const Destino &destino, const QByteArray &bytes, QString *erro)
{
    erro->clear();
    if (!destino.aberto)
        return falha(erro, QStringLiteral("%1 não foi conferido").arg(destino.informado));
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
