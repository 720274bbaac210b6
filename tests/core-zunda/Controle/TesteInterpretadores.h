/*
 * Qt Test class for the network, status and log interpreters; each _data slot feeds rows to the
 * slot of the same name.
 */
#ifndef TESTEINTERPRETADORES_H
#define TESTEINTERPRETADORES_H

#include <QObject>

class TesteInterpretadores : public QObject
{
    Q_OBJECT
private slots:
    void documentoDeRede_data();
    void documentoDeRede();
    void valorDoEstado_data();
    void valorDoEstado();
    void estadoDoSatEmTabelaEResumo();
    void estadoDoMfeComDocumentosDeRede();
    void respostaVaziaDoEstado();
    void linhaDoLog_data();
    void linhaDoLog();
    void logInteiroEArquivo();
};

#endif
