/*
 * Test view that drives a controller. consulta emits executa with a request and then waits on
 * signal spies. The progress steps and final results arrive through the overridden report slots,
 * which re-emit them as signals.
 */
#ifndef VIEWDETESTE_H
#define VIEWDETESTE_H

#include "IView.h"

#include <QVector>

// Uma tela como as da interface: pede por executa() na thread principal e recolhe o que volta.
class ViewDeTeste : public IView
{
    Q_OBJECT
public:
    struct Desfecho
    {
        // False when no final result arrived within the 120 s wait in consulta.
        bool terminou = false;
        QVector<int> passos;
        IC_param resultados;

        QString resultado() const { return resultados.value(QStringLiteral("resultado")).toString(); }
        QString valor(const QString &chave) const { return resultados.value(chave).toString(); }
    };

    explicit ViewDeTeste(IControl *controle);

    Desfecho consulta(const IC_param &pedido);

    using IView::encerraConsulta;
    using IView::exibeAndamento;
    using IView::iniciaConsulta;

public slots:
    void reportaAndamento(PASSOS_EXECUCAO passo) override;
    void reportaFim(IC_param resultados) override;

signals:
    void andamentoRecebido(int passo);
    void fimRecebido(IC_param resultados);
};

#endif
