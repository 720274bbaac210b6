/*
 * Drives the activation page. The constructor fills the combos and tooltips, shows the stored
 * codes, connects the activate button and loads the saved settings. A click saves the page, builds
 * the request and starts the query. reportaFim reads the answer, adds a hint about the state on
 * refusal 04002, and marks the module active only on an acceptance that did not merely create a
 * certificate request.
 */
#include "ViewAtivacao.h"

#include "ChamadasDoDriver.h"
#include "CodigoGuardado.h"
#include "EstadoDaTela.h"
#include "IConfiguracao.h"
#include "ITelaDaInterface.h"
#include "ListasDaTela.h"
#include "RegistroDeComponentes.h"
#include "ui_mainWindow2.h"

ViewAtivacao::ViewAtivacao(Ui::mainWindow2 *form, IControl *controle)
    : ViewDaJanela(QStringLiteral("ViewAtivacao"), form, controle)
{
    // The certificate combo has a single entry, so index 0 is always the one selected.
    listas::preenche(m_form->comboBox_tipoCert, {QStringLiteral("1 - AC-SAT")}, 0);
    listas::preenche(m_form->comboBox_estado, listas::estadosDaFederacao(), listas::indiceDeSaoPaulo);

    const QString dicaDoCodigo =
        QStringLiteral("O Código de Ativação do equipamento é do tipo alfanumérico. Seu tamanho é de 8 a 32 caracteres.");
    const QString dicaDaConfirmacao = QStringLiteral("Confirmação do Código de Ativação do equipamento.");
    const QString dicaDoCnpj = QStringLiteral("CNPJ do estabelecimento comercial. Insira apenas os números.");
    m_form->lineEdit_codigo->setToolTip(dicaDoCodigo);
    m_form->label_codigo->setToolTip(dicaDoCodigo);
    m_form->lineEdit_confCodigo->setToolTip(dicaDaConfirmacao);
    m_form->label_confCodigo->setToolTip(dicaDaConfirmacao);
    m_form->lineEdit_CNPJ->setToolTip(dicaDoCnpj);
    m_form->label_CNPJ->setToolTip(dicaDoCnpj);

    IConfiguracao *ini = registroDeComponentes->obtemConfiguracao();
    // These stored codes are shown first; carregaPagina may then replace them with the pair read
    // from the settings.
    m_form->lineEdit_codigo->setText(CodigoGuardado::le(ini));
    m_form->lineEdit_confCodigo->setText(CodigoGuardado::leConfirmacao(ini));

    exigeConexaoDe(connect(m_form->pushButton_AtivarMFE, &QPushButton::clicked, this,
                           &ViewAtivacao::on_pushButton_AtivarMFE_clicked),
                   QStringLiteral("pushButton_AtivarMFE::clicked"));
    // Loading runs after the combos are filled, so the saved indexes select entries that already
    // exist.
    carregaPagina();
}

void ViewAtivacao::carregaPagina()
{
    QString codigo;
    QString confirmacao;
    // The fields are overwritten only when leParDeCodigos succeeds; otherwise the codes from
    // CodigoGuardado stay.
    if (leParDeCodigos(&codigo, &confirmacao)) {
        m_form->lineEdit_codigo->setText(codigo);
        m_form->lineEdit_confCodigo->setText(confirmacao);
    }
    m_form->comboBox_estado->setCurrentIndex(leEstadoFederacao(listas::indiceDeSaoPaulo));
    m_form->lineEdit_CNPJ->setText(leCnpjEstabelecimento());
    m_form->comboBox_tipoCert->setCurrentIndex(leCertificadoDigital());
}

void ViewAtivacao::gravaPagina()
{
    // The code and its confirmation are saved as one string joined by '|', for example
    // "abc12345|abc12345".
    gravaCodigoAtivacao(m_form->lineEdit_codigo->text() + QLatin1Char('|') + m_form->lineEdit_confCodigo->text());
    gravaCnpjEstabelecimento(m_form->lineEdit_CNPJ->text());
    gravaEstadoFederacao(m_form->comboBox_estado->currentIndex());
    gravaCertificadoDigital(m_form->comboBox_tipoCert->currentIndex());
}

void ViewAtivacao::on_pushButton_AtivarMFE_clicked()
{
    // Saving first keeps the settings matching what is sent, even if the activation then fails.
    gravaPagina();
    IC_param pedido;
    insereCodigosDaAtivacao(pedido);
    pedido.insert(QStringLiteral("CNPJ"), m_form->lineEdit_CNPJ->text());
    // State and certificate type are sent as the combo texts, such as "1 - AC-SAT", not as
    // indexes.
    pedido.insert(QStringLiteral("estado"), m_form->comboBox_estado->currentText());
    pedido.insert(QStringLiteral("tipoCertif"), m_form->comboBox_tipoCert->currentText());
    iniciaConsulta(pedido);
}

// Só a ativação que o equipamento aceitou leva à vinculação; a partir dela o módulo conta como ativo.
// O pedido de certificado criado (ICP-Brasil) ainda não ativa: falta comunicar o certificado.
void ViewAtivacao::reportaFim(IC_param resultados)
{
    encerraConsulta(resultados);
    const LeitorDaResposta lida = resposta(resultados);
    // O MF-e ativado com outro estado recusa como se o CNPJ estivesse errado.
    if (lida.codigo() == QLatin1String("04002")
        && listas::numeroInicial(m_form->comboBox_estado->currentText()) != ChamadasDoDriver::ufDoMfe)
        ITelaDaInterface::instalada()->mostraCaixa(
            ITelaDeConsulta::CaixaDeInformacao, QStringLiteral("Estado da ativação"),
            QStringLiteral("Se o equipamento é um MF-e: ele só ativa com o estado \"23 - CE - CEARÁ\", e esta ativação "
                           "foi enviada com \"%1\". Escolha o Ceará e ative de novo.")
                .arg(m_form->comboBox_estado->currentText()));
    // A refusal, or an answer that only created a certificate request, leaves the module flag
    // untouched and emits nothing.
    if (!lida.aceita() || lida.csrCriado())
        return;
    gravaModuloAtivo(true);
    m_form->radioButton_ativado->setChecked(true);
    emit ativado();
}
