#ifndef DIRETORIODETRABALHO_H
#define DIRETORIODETRABALHO_H

#include <QString>

// Onde o Zunda e o zunda-cli põem o ini, o log e os arquivos de trabalho: junto do executável,
// como numa cópia solta numa pasta; os dados do usuário quando o programa está instalado num
// prefixo do sistema (/usr, /usr/local, /opt) ou a pasta dele não aceita escrita. Rodando como
// root, um programa instalado escreveria no /usr/bin só porque pode.
class DiretorioDeTrabalho
{
public:
    static QString doPrograma();
    // O estado que vale entre execuções e entre os dois programas (números de sessão usados, a
    // última venda): $XDG_STATE_HOME/zunda, ou ~/.local/state/zunda.
    static QString deEstado();
    static QString escolhe(const QString &doExecutavel, bool executavelComEscrita, const QString &doUsuario);
    static bool noSistema(const QString &caminho);
};

#endif
