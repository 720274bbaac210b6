/*
 * Declares a QObject test class whose le_data supplies rows to le.
 */
#ifndef TESTELEITURADARESPOSTA_H
#define TESTELEITURADARESPOSTA_H

#include <QObject>

class TesteLeituraDaResposta : public QObject
{
    Q_OBJECT
private slots:
    void le_data();
    void le();
};

#endif
