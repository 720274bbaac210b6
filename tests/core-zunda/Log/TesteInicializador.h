/*
 * Declares the Inicializador tests, which share m_dir as the working directory for the ini and the
 * logs.
 */
#ifndef TESTEINICIALIZADOR_H
#define TESTEINICIALIZADOR_H

#include <QObject>
#include <QTemporaryDir>

class TesteInicializador : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void criaUmLoggerEUmIni();
    void diasDeLogDoIni();

private:
    QTemporaryDir m_dir;
};

#endif
