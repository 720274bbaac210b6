#include "ViewTrocaCod.h"

#include "CodigoGuardado.h"
#include "ListasDaTela.h"
#include "RegistroDeComponentes.h"
#include "ui_mainWindow2.h"

ViewTrocaCod::ViewTrocaCod(Ui::mainWindow2 *form, IControl *controle)
    : ViewDaJanela(QStringLiteral("ViewTrocaCod"), form, controle)
{
    listas::preenche(m_form->comboBox_tipoCodigo, listas::tiposDeCodigo(), 0);
    exigeConexaoDe(connect(m_form->pushButton_Confirmar, &QPushButton::clicked, this,
                           &ViewTrocaCod::on_pushButton_Confirmar_clicked),
                   QStringLiteral("pushButton_Confirmar::clicked"));
}

void ViewTrocaCod::on_pushButton_Confirmar_clicked()
{
    IC_param pedido;
    pedido.insert(QStringLiteral("tipoCodigo"), m_form->comboBox_tipoCodigo->currentText());
    pedido.insert(QStringLiteral("codigoAtual"), m_form->lineEdit_codigoAtual->text());
    pedido.insert(QStringLiteral("codigo"), m_form->lineEdit_novoCodigo->text());
    pedido.insert(QStringLiteral("confCod"), m_form->lineEdit_confirmaNovoCodigo->text());
    iniciaConsulta(pedido);
}

// Aceita a troca, o novo código toma o lugar do antigo na página de ativação e no que a tela guarda,
// de onde os diálogos e as outras páginas o tiram.
void ViewTrocaCod::reportaFim(IC_param resultados)
{
    encerraConsulta(resultados);
    if (!resposta(resultados).aceita())
        return;
    const QString novo = m_form->lineEdit_novoCodigo->text();
    const QString confirmacao = m_form->lineEdit_confirmaNovoCodigo->text();
    m_form->lineEdit_codigo->setText(novo);
    m_form->lineEdit_confCodigo->setText(confirmacao);
    CodigoGuardado::grava(registroDeComponentes->obtemConfiguracao(), novo, confirmacao);
}
