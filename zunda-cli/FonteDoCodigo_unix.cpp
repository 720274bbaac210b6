#include "FonteDoCodigo.h"

#include <QFileInfo>

#include <QTextStream>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

bool FonteDoCodigo::soDoUsuario(const QFileInfo &arquivo)
{
    const QFile::Permissions deOutros = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                        | QFile::WriteOther | QFile::ExeOther;
    return !(arquivo.permissions() & deOutros) && arquivo.ownerId() == ::getuid();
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
