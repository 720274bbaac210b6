/*
 * Chooses where the program writes. It uses the executable's directory when that directory is
 * writable and not under /usr or /opt, and the per-user app data location otherwise. deEstado
 * gives a zunda folder under XDG_STATE_HOME, or under ~/.local/state when that variable is empty.
 */
#include "DiretorioDeTrabalho.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DiretorioDeTrabalho::doPrograma()
{
    const QString doExecutavel = QCoreApplication::applicationDirPath();
    return escolhe(doExecutavel, QFileInfo(doExecutavel).isWritable(),
                   QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DiretorioDeTrabalho::escolhe(const QString &doExecutavel, bool executavelComEscrita, const QString &doUsuario)
{
    // A writable directory under /usr still falls back to the user location.
    return executavelComEscrita && !noSistema(doExecutavel) ? doExecutavel : doUsuario;
}

// Por componentes do caminho: /usrlocal ou /optativo não são prefixos do sistema.
bool DiretorioDeTrabalho::noSistema(const QString &caminho)
{
    // cleanPath folds "/home/../usr/bin" into "/usr/bin" before the prefixes are tested.
    const QString limpo = QDir::cleanPath(caminho);
    for (const QLatin1String prefixo : {QLatin1String("/usr"), QLatin1String("/opt")})
        if (limpo == prefixo || limpo.startsWith(prefixo + QLatin1Char('/')))
            return true;
    return false;
}

QString DiretorioDeTrabalho::deEstado()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // An empty variable counts the same as an unset one.
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("zunda"));
}
