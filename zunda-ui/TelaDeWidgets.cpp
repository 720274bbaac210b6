/*
 * Implements the widget side of the screen interface: message boxes, yes-or-cancel questions, file
 * dialogs, the application cursor and enabling the main window. Every message box is opened with
 * no parent and blocks until it is closed. Both file choosers go through one shared helper, which
 * makes the dialog application-modal and centers it over the requesting window before running it.
 */
#include "TelaDeWidgets.h"

#include "PosicaoNaTela.h"
#include "mainWindow2.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

// Cada troca substitui o cursor visível, sem empilhar.
void trocaCursor(Qt::CursorShape forma)
{
    // Qt keeps a stack of override cursors; replacing the top entry instead of pushing a new one
    // keeps the stack at one entry however often wait and normal alternate. The normal cursor is
    // itself an arrow override, not a restore.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(forma));
    else
        QApplication::setOverrideCursor(QCursor(forma));
}

} // namespace

void TelaDeWidgets::habilitaJanelaPrincipal(bool habilitada)
{
    // When janelaPrincipal is null the call does nothing.
    if (janelaPrincipal)
        janelaPrincipal->setEnabled(habilitada);
}

void TelaDeWidgets::mostraCursorDeEspera()
{
    trocaCursor(Qt::WaitCursor);
}

void TelaDeWidgets::mostraCursorNormal()
{
    trocaCursor(Qt::ArrowCursor);
}

void TelaDeWidgets::mostraCaixa(TipoDeCaixa tipo, const QString &titulo, const QString &texto)
{
    switch (tipo) {
    case CaixaDeAviso: QMessageBox::warning(nullptr, titulo, texto, QMessageBox::Ok); break;
    case CaixaCritica: QMessageBox::critical(nullptr, titulo, texto, QMessageBox::Ok); break;
    case CaixaDeInformacao: QMessageBox::information(nullptr, titulo, texto, QMessageBox::Ok); break;
    }
}

ITelaDaInterface::Resposta TelaDeWidgets::perguntaSimOuCancela(const QString &texto)
{
    // Cancel is the default button, so pressing Enter declines. Any value other than Yes or Cancel
    // maps to RespostaInesperada.
    switch (QMessageBox::warning(nullptr, QStringLiteral("Confirmação"), texto, QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel)) {
    case QMessageBox::Yes: return RespostaSim;
    case QMessageBox::Cancel: return RespostaCancela;
    default: return RespostaInesperada;
    }
}

void TelaDeWidgets::mostraCaixaSimples(const QString &texto)
{
    QMessageBox caixa;
    caixa.setWindowTitle(QStringLiteral("Resposta do equipamento"));
    caixa.setText(texto);
    caixa.exec();
}

void TelaDeWidgets::mostraCaixaAcimaDeTodas(const QString &titulo, const QString &texto)
{
    QMessageBox caixa(QMessageBox::Information, titulo, texto, QMessageBox::Ok);
    // The stay-on-top hint is added to the flags the box already has rather than replacing them.
    caixa.setWindowFlags(caixa.windowFlags() | Qt::WindowStaysOnTopHint);
    caixa.exec();
}

// Os diálogos de arquivo do Qt ficam sem janela mãe: filhos de uma janela nossa, herdariam a folha de
// estilo dela. Abrem sobre a janela que pediu.
QString TelaDeWidgets::escolheArquivoParaAbrir(QWidget *mae, const QString &filtro, const QString &pasta)
{
    QFileDialog dialogo(nullptr, QStringLiteral("Abrir arquivo"), pasta, filtro);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    return executa(dialogo, mae);
}

QString TelaDeWidgets::escolheArquivoParaSalvar(QWidget *mae, const QString &titulo, const QString &proposta,
                                                const QString &filtro)
{
    QFileDialog dialogo(nullptr, titulo, proposta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    return executa(dialogo, mae);
}

QString TelaDeWidgets::executa(QFileDialog &dialogo, QWidget *mae)
{
    dialogo.setWindowModality(Qt::ApplicationModal);
    PosicaoNaTela::centraSobre(&dialogo, mae);
    // An accepted dialog with no selected file also returns an empty string, so callers can treat
    // an empty result as a cancel.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

bool TelaDeWidgets::abreNoNavegador(const QString &caminho)
{
    // Returns whether the desktop accepted opening the local file with its default handler.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}
