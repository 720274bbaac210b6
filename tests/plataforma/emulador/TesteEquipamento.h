/*
 * Declares the Qt Test slots for the equipment tests. Each slot whose name ends in _data supplies
 * the rows for the slot with the same stem, and QtTest runs that slot once per row.
 */
#ifndef TESTEEQUIPAMENTO_H
#define TESTEEQUIPAMENTO_H

#include <QObject>

class TesteEquipamento : public QObject
{
    Q_OBJECT
private slots:
    void chaveDeAcesso_data();
    void chaveDeAcesso();
    void primeiroDia();
    void vendaEmiteCFeCompleto();
    void vendaRecusada_data();
    void vendaRecusada();
    void cancelamento_data();
    void cancelamento();
    void statusDoMfeComRedes();
    void configuracaoDeRede_data();
    void configuracaoDeRede();
    void documentoHostil_data();
    void documentoHostil();
    void senhaAninhadaMascarada();
    void consultaNumeroSessao();
    void chamadaQuebrada_data();
    void chamadaQuebrada();
    void logCresceNoFormato();
};

#endif
