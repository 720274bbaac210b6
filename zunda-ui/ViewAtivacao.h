#ifndef VIEWATIVACAO_H
#define VIEWATIVACAO_H

#include "ViewDaJanela.h"

// Página "Ativação": pede a ativação do equipamento e lembra o que foi digitado.
class ViewAtivacao : public ViewDaJanela
{
    Q_OBJECT
public:
    ViewAtivacao(Ui::mainWindow2 *form, IControl *controle);

signals:
    // O equipamento aceitou a ativação: a próxima página é a vinculação.
    void ativado();

public slots:
    void reportaFim(IC_param resultados) override;

private slots:
    void on_pushButton_AtivarMFE_clicked();

private:
    void carregaPagina();
    void gravaPagina();
};

#endif
