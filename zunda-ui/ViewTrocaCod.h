#ifndef VIEWTROCACOD_H
#define VIEWTROCACOD_H

#include "ViewDaJanela.h"

// Página "Trocar Código": troca o código de ativação ou o de emergência. Não guarda nada.
class ViewTrocaCod : public ViewDaJanela
{
    Q_OBJECT
public:
    ViewTrocaCod(Ui::mainWindow2 *form, IControl *controle);

public slots:
    void reportaFim(IC_param resultados) override;

private slots:
    void on_pushButton_Confirmar_clicked();
};

#endif
