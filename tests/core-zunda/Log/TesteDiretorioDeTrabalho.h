#ifndef TESTEDIRETORIODETRABALHO_H
#define TESTEDIRETORIODETRABALHO_H

#include <QObject>

// Onde ficam ini e log conforme o lugar do executável, e o processo que guarda um código sem
// despejo de memória.
class TesteDiretorioDeTrabalho : public QObject
{
    Q_OBJECT
private slots:
    void escolhe_data();
    void escolhe();
    void processoComSegredoNaoDeixaDespejo();
};

#endif
