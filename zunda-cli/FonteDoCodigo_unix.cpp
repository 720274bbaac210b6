#include "FonteDoCodigo.h"

#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// O código cabe folgado nisto; o que passa é lido só até aqui.
constexpr int maiorLinha = 4096;

} // namespace

// Aberto primeiro, conferido depois no descritor: quem troca o arquivo entre a conferência e a
// leitura não consegue, porque as duas são do mesmo arquivo aberto. Sem seguir link, sem travar
// numa FIFO e sem virar o terminal de controle.
bool FonteDoCodigo::primeiraLinhaSoDoUsuario(const QString &arquivo, QByteArray *linha, QString *erro)
{
    const int descritor = ::open(QFile::encodeName(arquivo).constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descritor < 0) {
        *erro = errno == ELOOP ? QStringLiteral("o arquivo do código %1 é um link: informe o arquivo mesmo").arg(arquivo)
                               : QStringLiteral("arquivo do código não encontrado ou ilegível: %1").arg(arquivo);
        return false;
    }
    struct stat dados{};
    bool aceito = ::fstat(descritor, &dados) == 0 && S_ISREG(dados.st_mode);
    if (!aceito) {
        *erro = QStringLiteral("arquivo do código não encontrado ou ilegível: %1").arg(arquivo);
    } else if (dados.st_uid != ::getuid() || (dados.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *erro = QStringLiteral("o arquivo do código %1 deve ser do usuário e só ele pode lê-lo (chmod 600)").arg(arquivo);
        aceito = false;
    } else {
        QByteArray lido(maiorLinha, '\0');
        const ssize_t tamanho = ::read(descritor, lido.data(), size_t(lido.size()));
        aceito = tamanho >= 0;
        *linha = aceito ? lido.left(int(tamanho)).split('\n').first() : QByteArray();
        lido.fill('\0');
        if (!aceito)
            *erro = QStringLiteral("arquivo do código ilegível: %1").arg(arquivo);
    }
    ::close(descritor);
    return aceito;
}

QString FonteDoCodigo::linhaDaEntrada(const QString &pedido)
{
    static QTextStream entrada(stdin);
    termios original{};
    const bool terminal = entradaEhTerminal() && ::tcgetattr(STDIN_FILENO, &original) == 0;
    if (terminal) {
        std::fprintf(stderr, "%s: ", pedido.toUtf8().constData());
        std::fflush(stderr);
        termios semEco = original;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    const QString linha = entrada.readLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &original);
        std::fputs("\n", stderr);
    }
    return linha;
}

bool FonteDoCodigo::entradaEhTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}
