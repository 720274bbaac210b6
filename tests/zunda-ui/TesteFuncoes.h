/*
 * Qt Test runs each private slot as a test function in declaration order and calls init before
 * each one. A slot ending in _data supplies the rows for the slot of the same name, as with the
 * sale and the storage tests that come in pairs.
 */
#ifndef TESTEFUNCOES_H
#define TESTEFUNCOES_H

#include <QObject>

// A página de funções, a lista de resultados e o diálogo de venda e cancelamento.
class TesteFuncoes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pedidosDasFuncoesSimples_data();
    void pedidosDasFuncoesSimples();
    void bloquearPedeConfirmacao();
    void estadoOperacionalViraTabela();
    void resumoDoEstadoDivideNoPrimeiroDoisPontos();
    void logViraTabelaEGravaEmTexto();
    void gravarOndeNaoSePodeSoRegistra_data();
    void gravarOndeNaoSePodeSoRegistra();
    void textoLongoEmCaixasDeMil();
    void vendaGuardaOCFeEGeraOCancelamento_data();
    void vendaGuardaOCFeEGeraOCancelamento();
    void cancelamentoUsaAChaveDaUltimaVenda();
    void vendaNaoGravadaAvisaEPodeSerCancelada();
    void chaveHostilNaoGravaNada();
    void cliqueDuploEmEnviarEmiteUmCFe();
    void recusaDepoisDaVendaNaoGeraCancelamento();
    void sessaoConsultadaGravaOCFe();
};

#endif
