#ifndef VIEWFIMAFIM_H
#define VIEWFIMAFIM_H

#include "ViewDaJanela.h"

class DialogFuncao;

// Teste fim a fim, pedido da página de vinculação ou da de funções, com a venda de exemplo do programa.
class ViewFimAFim : public ViewDaJanela
{
    Q_OBJECT
public:
    ViewFimAFim(Ui::mainWindow2 *form, IControl *controle);

public slots:
    void reportaFim(IC_param resultados) override;

private slots:
    void on_pushButton_TstFimAFim_clicked();
    void on_pushButton_FimAFim_clicked();

private:
    QString leArquivoFimAFim();
    void enviaTeste(const QString &venda, const QString &cnpj, const QString &assinatura,
                    const DialogFuncao *dialogo = nullptr);
};

#endif
