#ifndef TESTECONFERENCIADOCFE_H
#define TESTECONFERENCIADOCFE_H

#include <QObject>

class TesteConferenciaDoCFe : public QObject
{
    Q_OBJECT
private slots:
    // Uma regra quebrada por documento: a rejeição e o elemento do achado.
    void umaFalhaPorRegra_data();
    void umaFalhaPorRegra();
    // Documentos válidos, inclusive o que só uma fonte recusa: nenhum achado.
    void semAlarmeFalso_data();
    void semAlarmeFalso();
    void tamanhoMaximo();
};

#endif
