#ifndef DIALOGPROGRESS_H
#define DIALOGPROGRESS_H

#include <QDialog>

namespace Ui {
class dialogProgress;
}

// Barra de progresso enquanto uma tabela longa passa para a lista de resultados.
class dialogProgress : public QDialog
{
    Q_OBJECT
public:
    explicit dialogProgress(QWidget *parent = nullptr);
    ~dialogProgress() override;

    void defineFaixa(int minimo, int maximo);
    void defineValor(int valor);

private:
    Ui::dialogProgress *ui;
};

#endif
