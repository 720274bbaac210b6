#ifndef TESTETABELANOTERMINAL_H
#define TESTETABELANOTERMINAL_H

#include <QObject>

// A tabela do log e do status: quebrada só no terminal, e nunca no meio de uma palavra.
class TesteTabelaNoTerminal : public QObject
{
    Q_OBJECT

private slots:
    void quebraSoNoTerminal();
};

#endif
