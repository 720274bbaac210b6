/*
 * Declares the data-driven Qt Test slots for LeitorDaResposta's reply parsing.
 */
#ifndef TESTELEITORDARESPOSTA_H
#define TESTELEITORDARESPOSTA_H

#include <QObject>

class TesteLeitorDaResposta : public QObject
{
    Q_OBJECT
private slots:
    void le_data();
    void le();
};

#endif
