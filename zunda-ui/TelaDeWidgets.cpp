#include "TelaDeWidgets.h"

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
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(forma));
    else
        QApplication::setOverrideCursor(QCursor(forma));
}

} // namespace

void TelaDeWidgets::habilitaJanelaPrincipal(bool habilitada)
{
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
    caixa.setWindowFlags(caixa.windowFlags() | Qt::WindowStaysOnTopHint);
    caixa.exec();
}

QString TelaDeWidgets::escolheArquivoParaAbrir(QWidget *mae, const QString &filtro)
{
    return QFileDialog::getOpenFileName(mae, QStringLiteral("Abrir arquivo"), QString(), filtro);
}

QString TelaDeWidgets::escolheArquivoParaSalvar(QWidget *mae, const QString &titulo, const QString &proposta,
                                                const QString &filtro)
{
    return QFileDialog::getSaveFileName(mae, titulo, proposta, filtro);
}

bool TelaDeWidgets::abreNoNavegador(const QString &caminho)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}
