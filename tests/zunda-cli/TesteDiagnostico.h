#ifndef TESTEDIAGNOSTICO_H
#define TESTEDIAGNOSTICO_H

#include "CadeiaEmTeste.h"

#include <QObject>
#include <QTemporaryDir>

// O diagnóstico do zunda-cli contra a cadeia inteira, com o sysfs, o /dev, o banco do udev e o
// /proc de árvores montadas pelo teste.
class TesteDiagnostico : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void verificacoes_data();
    void verificacoes();
    void bibliotecaNomeadaQueFalta();
    void raizQueNaoExisteNaoRoda();

private:
    CadeiaEmTeste m_cadeia;
    QTemporaryDir m_dir;
};

#endif
