/*
 * Declares TelaDeWidgets, the widget implementation of ITelaDaInterface. Each override maps one
 * request of the interface onto a Qt message box, file dialog or cursor call, and a private static
 * helper runs the file dialogs.
 */
#ifndef TELADEWIDGETS_H
#define TELADEWIDGETS_H

#include "ITelaDaInterface.h"

class QFileDialog;

// A tela de verdade: caixas QMessageBox, diálogos de arquivo e o cursor da aplicação.
class TelaDeWidgets : public ITelaDaInterface
{
public:
    void habilitaJanelaPrincipal(bool habilitada) override;
    void mostraCursorDeEspera() override;
    void mostraCursorNormal() override;
    void mostraCaixa(TipoDeCaixa tipo, const QString &titulo, const QString &texto) override;

    Resposta perguntaSimOuCancela(const QString &texto) override;
    void mostraCaixaSimples(const QString &texto) override;
    void mostraCaixaAcimaDeTodas(const QString &titulo, const QString &texto) override;
    QString escolheArquivoParaAbrir(QWidget *mae, const QString &filtro, const QString &pasta) override;
    QString escolheArquivoParaSalvar(QWidget *mae, const QString &titulo, const QString &proposta,
                                     const QString &filtro) override;
    bool abreNoNavegador(const QString &caminho) override;

private:
    // Shared by both file choosers: makes the dialog application-modal, centers it over mae and
    // returns the first selected path, or an empty string.
    static QString executa(QFileDialog &dialogo, QWidget *mae);
};

#endif
