/*
 * Declares the Qt Test slots that check state-file persistence and refusal of damaged files.
 */
#ifndef TESTEARQUIVODEESTADO_H
#define TESTEARQUIVODEESTADO_H

#include <QObject>

class TesteArquivoDeEstado : public QObject
{
    Q_OBJECT
private slots:
    void estadoSobreviveAoReinicio();
    void arquivoDanificadoNaoRecomeca_data();
    void arquivoDanificadoNaoRecomeca();
};

#endif
