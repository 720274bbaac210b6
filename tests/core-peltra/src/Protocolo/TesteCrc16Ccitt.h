/*
 * Declares the CRC test suite; valoresConhecidos_data supplies the rows for valoresConhecidos.
 */
#ifndef TESTECRC16CCITT_H
#define TESTECRC16CCITT_H

#include <QObject>

class TesteCrc16Ccitt : public QObject
{
    Q_OBJECT
private slots:
    void valoresConhecidos_data();
    void valoresConhecidos();
    void implementacoesIguaisAoCalculoBitABit();
};

#endif
