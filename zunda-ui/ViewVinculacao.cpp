/*
 * Fills the binding page with stored values when it is built. On a click it saves the three fields
 * and sends a request with the activation codes, the developer CNPJ, the AC signature and the
 * establishment CNPJ. When the reply comes back it only closes the query, and the page stays as it
 * is.
 */
#include "ViewVinculacao.h"

#include "EstadoDaTela.h"
#include "ui_mainWindow2.h"

ViewVinculacao::ViewVinculacao(Ui::mainWindow2 *form, IControl *controle)
    : ViewDaJanela(QStringLiteral("ViewVinculacao"), form, controle)
{
    exigeConexaoDe(connect(m_form->pushButton_Vincular, &QPushButton::clicked, this,
                           &ViewVinculacao::on_pushButton_Vincular_clicked),
                   QStringLiteral("pushButton_Vincular::clicked"));
    // The three fields start from the values read through the base view, so what was saved last
    // time shows again.
    m_form->lineEdit_CNPJ_Desenvolvedor->setText(leCnpjSoftwareHouse());
    m_form->lineEdit_CNPJ_Estabelecimento->setText(leCnpjEstabelecimento());
    m_form->textEdit_Assinatura_AC->setPlainText(leAssinaturaAC());
}

// O CNPJ do estabelecimento é o mesmo guardado pela página de ativação: vale o último digitado.
void ViewVinculacao::gravaPagina()
{
    gravaCnpjSoftwareHouse(m_form->lineEdit_CNPJ_Desenvolvedor->text());
    gravaCnpjEstabelecimento(m_form->lineEdit_CNPJ_Estabelecimento->text());
    gravaAssinaturaAC(m_form->textEdit_Assinatura_AC->toPlainText());
}

void ViewVinculacao::on_pushButton_Vincular_clicked()
{
    // Saving comes before the request is sent, so the typed values are kept whether or not the
    // query succeeds.
    gravaPagina();
    IC_param pedido;
    insereCodigosDaAtivacao(pedido);
    pedido.insert(QStringLiteral("cnpjDes"), m_form->lineEdit_CNPJ_Desenvolvedor->text());
    pedido.insert(QStringLiteral("assinaturaAC"), m_form->textEdit_Assinatura_AC->toPlainText());
    pedido.insert(QStringLiteral("CNPJ"), m_form->lineEdit_CNPJ_Estabelecimento->text());
    iniciaConsulta(pedido);
}

void ViewVinculacao::reportaFim(IC_param resultados)
{
    encerraConsulta(resultados);
}
