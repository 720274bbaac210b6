/*
 * Declares the data-driven rejection-table test and its row supplier.
 */
#ifndef TESTEREJEICOESDOEQUIPAMENTO_H
#define TESTEREJEICOESDOEQUIPAMENTO_H

#include <QObject>

class TesteRejeicoesDoEquipamento : public QObject
{
    Q_OBJECT
private slots:
    void explicacao_data();
    void explicacao();
};

#endif
