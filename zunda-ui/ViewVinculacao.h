#ifndef VIEWVINCULACAO_H
#define VIEWVINCULACAO_H

#include "ViewDaJanela.h"

// Página "Vinculação": vincula a assinatura do aplicativo comercial ao equipamento.
class ViewVinculacao : public ViewDaJanela
{
    Q_OBJECT
public:
    ViewVinculacao(Ui::mainWindow2 *form, IControl *controle);

public slots:
    void reportaFim(IC_param resultados) override;

private slots:
    void on_pushButton_Vincular_clicked();

private:
    void gravaPagina();
};

#endif
