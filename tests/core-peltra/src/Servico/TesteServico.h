/*
 * Declares the Qt Test slots for the service tests. linhaDeComando_data feeds rows to
 * linhaDeComando, and each other slot runs once.
 */
#ifndef TESTESERVICO_H
#define TESTESERVICO_H

#include <QObject>

class TesteServico : public QObject
{
    Q_OBJECT
private slots:
    void linhaDeComando_data();
    void linhaDeComando();
    void pedidoVaiAoEquipamentoERespostaVolta();
    void quedaEVoltaDoEquipamento();
    void relatoriosDeStatusCadaUmNumaConexao();
    void estadosParaOSystemdEParadaPorSigterm();
    void portaOcupadaNaoDerrubaOServico();
};

#endif
