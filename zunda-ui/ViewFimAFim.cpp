/*
 * Runs the end-to-end test from two pages. Both buttons read the bundled XML resource, asking
 * first when it is large. enviaTeste then builds the request from the activation codes, the sale,
 * the CNPJs and the AC signature, and starts the query. The functions-page path goes through
 * DialogFuncao: the code typed there replaces the page's code and stays pending until reportaFim
 * settles it.
 */
#include "ViewFimAFim.h"

#include "DialogFuncao.h"
#include "EstadoDaTela.h"
#include "ITelaDaInterface.h"
#include "ui_mainWindow2.h"

#include <QApplication>
#include <QFile>

namespace {

const QString arquivoFimAFim = QStringLiteral(":/fimAfim.xml");
// Size in bytes above which the user is asked before the file is read.
constexpr qint64 tamanhoGrande = 100000;

} // namespace

ViewFimAFim::ViewFimAFim(Ui::mainWindow2 *form, IControl *controle)
    : ViewDaJanela(QStringLiteral("ViewFimAFim"), form, controle)
{
    exigeConexaoDe(connect(m_form->pushButton_TstFimAFim, &QPushButton::clicked, this,
                           &ViewFimAFim::on_pushButton_TstFimAFim_clicked),
                   QStringLiteral("on_pushButton_TstFimAFim_clicked::clicked"));
    exigeConexaoDe(connect(m_form->pushButton_FimAFim, &QPushButton::clicked, this,
                           &ViewFimAFim::on_pushButton_FimAFim_clicked),
                   QStringLiteral("on_pushButton_FimAFim_clicked::clicked"));
}

// Vazio quando o arquivo não abre ou o usuário desiste de um arquivo grande.
QString ViewFimAFim::leArquivoFimAFim()
{
    ITelaDaInterface *tela = ITelaDaInterface::instalada();
    QFile arquivo(arquivoFimAFim);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        // The cursor is restored before the box, because the vinculação button sets the wait
        // cursor before reading.
        tela->mostraCursorNormal();
        tela->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Erro"),
                          QStringLiteral("Erro abrindo %1: <%2>").arg(arquivoFimAFim, arquivo.errorString()));
        return QString();
    }
    if (arquivo.size() > tamanhoGrande) {
        const auto resposta = tela->perguntaSimOuCancela(
            QStringLiteral("O arquivo %1 é grande (%2 bytes).\nQuer ler mesmo assim?").arg(arquivoFimAFim).arg(arquivo.size()));
        if (resposta == ITelaDaInterface::RespostaCancela) {
            tela->mostraCursorNormal();
            return QString();
        }
        // Any answer other than cancel, including an unexpected one, goes on to read the file.
        if (resposta == ITelaDaInterface::RespostaInesperada)
            qWarning("[ViewFimAFim] QMessageBox retornou botão inesperado!!");
    }
    // O texto vai até o primeiro byte nulo.
    return QString::fromUtf8(arquivo.readAll().constData());
}

void ViewFimAFim::enviaTeste(const QString &venda, const QString &cnpj, const QString &assinatura,
                             const DialogFuncao *dialogo)
{
    IC_param pedido;
    insereCodigosDaAtivacao(pedido);
    // O código que o diálogo mostrou e o usuário confirmou vale sobre o da página de ativação.
    if (dialogo && dialogo->pediuCodigo()) {
        pedido.insert(QStringLiteral("codigo"), dialogo->codigoInformado());
        pedido.insert(QStringLiteral("confCod"), dialogo->confirmacaoInformada());
        // The pair waits for reportaFim and is stored only if the equipment accepts it.
        guardaCodigoSeAceito(dialogo->parParaGuardar());
    }
    pedido.insert(QStringLiteral("conteudoFimAFim"), venda);
    pedido.insert(QStringLiteral("CNPJ"), cnpj);
    pedido.insert(QStringLiteral("cnpjDes"), m_form->lineEdit_CNPJ_Desenvolvedor->text());
    pedido.insert(QStringLiteral("assinaturaAC"), assinatura);
    iniciaConsulta(pedido);
}

// Da página de vinculação: com "Sim", a assinatura digitada, ou um marcador quando está vazia.
void ViewFimAFim::on_pushButton_TstFimAFim_clicked()
{
    ITelaDaInterface::instalada()->mostraCursorDeEspera();
    // Processing events lets the wait cursor appear before the read starts.
    QApplication::processEvents();
    const QString venda = leArquivoFimAFim();
    if (venda.isEmpty())
        return;
    QString assinatura;
    if (m_form->radioButton_VinculadoSim->isChecked()) {
        assinatura = m_form->textEdit_Assinatura_AC->toPlainText();
        // With "Sim" and an empty field a placeholder is sent; with the other option the signature
        // stays empty.
        if (assinatura.isEmpty())
            assinatura = QStringLiteral("XXXXXXX");
    }
    // No dialog is passed here, and the CNPJ comes from the vinculação page's establishment field.
    enviaTeste(venda, m_form->lineEdit_CNPJ_Estabelecimento->text(), assinatura);
}

// Da página de funções: a assinatura vem do diálogo, que começa com a assinatura guardada.
void ViewFimAFim::on_pushButton_FimAFim_clicked()
{
    QApplication::processEvents();
    const QString venda = leArquivoFimAFim();
    if (venda.isEmpty())
        return;
    DialogFuncao dialogo;
    dialogo.defineModoVinculacao();
    // The dialog starts with the stored AC signature; cancelling it sends nothing.
    dialogo.defineAssinatura(leAssinaturaAC());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    enviaTeste(venda, m_form->lineEdit_CNPJ->text(), dialogo.assinaturaInformada(), &dialogo);
}

void ViewFimAFim::reportaFim(IC_param resultados)
{
    // The pending code is settled against these results before the query is closed.
    confirmaCodigo(resultados);
    encerraConsulta(resultados);
}
