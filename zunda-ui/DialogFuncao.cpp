#include "DialogFuncao.h"

#include "CodigoPadrao.h"
#include "EstadoDaTela.h"
#include "Estilos.h"
#include "ui_DialogFuncao.h"


DialogFuncao::DialogFuncao(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogFuncao)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    setStyleSheet(ESTILO_PAGINAS);
    codigoPadrao = codigoPadraoDoModulo();
}

// Ao aparecer, depois das chamadas de modo de quem criou o diálogo: os campos já estão cheios antes
// do primeiro clique. Carregados depois, trocariam o código de um "Enviar" já clicado pelo guardado.
void DialogFuncao::showEvent(QShowEvent *evento)
{
    carregaCamposDaTela();
    QDialog::showEvent(evento);
}

DialogFuncao::~DialogFuncao()
{
    delete ui;
}

void DialogFuncao::defineModoCodigo()
{
    setWindowTitle(QStringLiteral("Código de ativação"));
    ui->groupBox_vincula->hide();
    ui->groupBox_Assinatura->hide();
    adjustSize();
}

void DialogFuncao::defineModoVinculacao()
{
    setWindowTitle(QStringLiteral("Vinculação do aplicativo comercial"));
    ui->groupBox_codigo->hide();
    ui->groupBox_ativado->hide();
    adjustSize();
}

void DialogFuncao::defineAssinatura(const QString &assinatura)
{
    ui->textEdit_Assinatura->setPlainText(assinatura);
}

QString DialogFuncao::assinaturaInformada() const
{
    return ui->radioButton_sim->isChecked() ? ui->textEdit_Assinatura->toPlainText() : QString();
}

QString DialogFuncao::codigoInformado() const
{
    return codigoEmUso;
}

QString DialogFuncao::confirmacaoInformada() const
{
    return confirmacaoEmUso;
}

// O par guardado, quando vale, substitui o que estiver nos campos.
bool DialogFuncao::copiaParGuardado()
{
    QString codigo;
    QString confirmacao;
    if (!leParDeCodigos(&codigo, &confirmacao))
        return false;
    codigoEmUso = codigo;
    confirmacaoEmUso = confirmacao;
    ui->lineEdit_Codigo->setText(codigo);
    ui->lineEdit_CodConf->setText(confirmacao);
    return true;
}

// Um clique no rádio só vem do usuário; marcar por código não chama os tratadores, daí as chamadas.
void DialogFuncao::carregaCamposDaTela()
{
    if (!copiaParGuardado())
        return;
    if (leModuloAtivo()) {
        ui->radioButton_AtivadoSim->setChecked(true);
        on_radioButton_AtivadoSim_clicked();
    } else {
        ui->radioButton_AtivadoNao->setChecked(true);
        on_radioButton_AtivadoNao_clicked();
    }
}

void DialogFuncao::on_radioButton_AtivadoSim_clicked()
{
    ui->groupBox_codigo->show();
    copiaParGuardado();
    adjustSize();
}

// Módulo não ativado: o equipamento ainda aceita o código padrão.
void DialogFuncao::on_radioButton_AtivadoNao_clicked()
{
    ui->groupBox_codigo->hide();
    codigoEmUso = codigoPadrao;
    confirmacaoEmUso = codigoPadrao;
    adjustSize();
}

void DialogFuncao::on_radioButton_sim_clicked()
{
    ui->groupBox_Assinatura->show();
    adjustSize();
}

void DialogFuncao::on_radioButton_nao_clicked()
{
    ui->groupBox_Assinatura->hide();
    adjustSize();
}

bool DialogFuncao::pediuCodigo() const
{
    return !ui->groupBox_codigo->isHidden();
}

QString DialogFuncao::parParaGuardar() const
{
    return pediuCodigo() ? codigoEmUso + QLatin1Char('|') + confirmacaoEmUso : QString();
}

// Com os campos do código à vista, vale o que eles mostram, seja qual for o caminho até ali; escondidos
// pelo "Não", fica o código padrão. O código digitado só é guardado depois que o equipamento o
// aceitar (quem abriu o diálogo guarda): um código recusado não volta no diálogo seguinte.
void DialogFuncao::on_pushButton_Enviar_clicked()
{
    if (pediuCodigo()) {
        codigoEmUso = ui->lineEdit_Codigo->text();
        confirmacaoEmUso = ui->lineEdit_CodConf->text();
    }
    gravaModuloAtivo(ui->radioButton_AtivadoSim->isChecked());
}
