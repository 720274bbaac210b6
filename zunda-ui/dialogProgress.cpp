/*
 * Shows a generated progress-bar form in a tool-style dialog, which owns that form and deletes it
 * when destroyed. The range and value calls go straight to the bar.
 */
#include "dialogProgress.h"

#include "Estilos.h"
#include "ui_dialogProgress.h"

dialogProgress::dialogProgress(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::dialogProgress)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    setStyleSheet(ESTILO_JANELA);
    ui->groupBox->setStyleSheet(ESTILO_BARRA_PROGRESSO);
}

dialogProgress::~dialogProgress()
{
    delete ui;
}

void dialogProgress::defineFaixa(int minimo, int maximo)
{
    ui->progressBar->setRange(minimo, maximo);
}

void dialogProgress::defineValor(int valor)
{
    ui->progressBar->setValue(valor);
}
