#ifndef TESTECONFERENCIADOCODIGO_H
#define TESTECONFERENCIADOCODIGO_H

#include <QObject>

// O código de ativação conferido antes de ir ao equipamento: tamanho, letras e a confirmação.
class TesteConferenciaDoCodigo : public QObject
{
    Q_OBJECT

private slots:
    void confere_data();
    void confere();
};

#endif
