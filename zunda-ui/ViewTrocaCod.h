#ifndef VIEWTROCACOD_H
#define VIEWTROCACOD_H

#include "ViewDaJanela.h"

// Página "Trocar Código": troca o código de ativação ou o de emergência; aceita a troca,
// o novo código substitui o guardado.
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
