/*
 * Declares the data-driven check-digit test, where confere_data supplies the rows that confere
 * consumes.
 */
#ifndef TESTEDIGITOVERIFICADOR_H
#define TESTEDIGITOVERIFICADOR_H

#include <QObject>

class TesteDigitoVerificador : public QObject
{
    Q_OBJECT
private slots:
    void confere_data();
    void confere();
};

#endif
