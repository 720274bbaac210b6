#ifndef ILOGDEBUG_H
#define ILOGDEBUG_H

#include <QObject>
#include <QString>

// Níveis: 0 INFO, 1 DEBG, 2 WARN, 3 ERRO, 4 GRAV, 5 FATL.
class ILogDebug : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void insereLog(int nivel, const QString &contexto, const QString &mensagem) = 0;
};

#endif
