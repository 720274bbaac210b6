#ifndef TESTEVERIFICACAODESAUDE_H
#define TESTEVERIFICACAODESAUDE_H

#include <QObject>

// A avaliação do estado operacional pelo verificar, com respostas montadas.
class TesteVerificacaoDeSaude : public QObject
{
    Q_OBJECT

private slots:
    void avalia_data();
    void avalia();
};

#endif
