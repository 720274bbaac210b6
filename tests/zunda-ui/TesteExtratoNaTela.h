/*
 * Qt Test class whose private slots QtTest runs as test functions, calling init before each one;
 * only the declarations appear here.
 */
#ifndef TESTEEXTRATONATELA_H
#define TESTEEXTRATONATELA_H

#include <QObject>

class TesteExtratoNaTela : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void previaLegivelPeloLeitor();
    void verExtratoDepoisDaVenda();
    void cfeRecusadoViraAviso();
    void paginaDeFuncoesAbreCFeSalvo();
    void previaNaLarguraDaPaginaComABarraInteira();
    void dialogosDoQtSemNossoEstilo();
    void impressaoEmArquivoDizOnde();
};

#endif
