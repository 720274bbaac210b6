/*
 * Builds the main window. It loads the resource bundle once, sets up the form, pairs each page
 * view with its controller and runs two reachability probes. Every 10 seconds on_verifyPort sends
 * an NTP query and a Sefaz request and starts a 5-second timeout for each. A reply stops its
 * timeout and writes its result into the label, and an expired timeout writes the failure text
 * instead. The logo and styles are applied in a deferred slot, and the tab buttons change pages
 * only through selecionaAba.
 */
#include "mainWindow2.h"

#include "ControleAtivacao.h"
#include "ControleFimAFim.h"
#include "ControleFuncoes.h"
#include "ControleRede.h"
#include "ControleTrocaCod.h"
#include "ControleVinculacao.h"
#include "CursorDaMascara.h"
#include "Estilos.h"
#include "ListasDaTela.h"
#include "ViewAtivacao.h"
#include "ViewFimAFim.h"
#include "ViewFuncoes.h"
#include "ViewRede.h"
#include "ViewTrocaCod.h"
#include "ViewVinculacao.h"
#include "ui_mainWindow2.h"

#include <QPixmap>

mainWindow2 *janelaPrincipal = nullptr;

const QString mainWindow2::versao = QStringLiteral("03.01.01.024");

namespace {

const QString servicoNtp = QStringLiteral("Serviço NTP (Porta 123)");
const QString servicoSefaz = QStringLiteral("Serviço Sefaz (Porta 443)");
const QString falhaDeConexao = QStringLiteral("Falha de Conexão!");

QString textoDaSonda(const QString &servico, const QString &estado)
{
    return QStringLiteral("%1: %2").arg(servico, estado);
}

} // namespace

// Fora de namespace: a macro declara a função de registro no escopo global.
static void carregaRecursos()
{
    // The flag makes registration run once even when several windows are created in one process.
    static bool carregados = false;
    if (!carregados)
        Q_INIT_RESOURCE(zunda);
    carregados = true;
}

mainWindow2::mainWindow2()
    : QWidget(nullptr)
    , ui(new Ui::mainWindow2)
{
    carregaRecursos();
    ui->setupUi(this);
    // The 10 ms single shot runs only once the event loop is processing events, so styling happens
    // after the constructor has returned.
    QTimer::singleShot(10, this, &mainWindow2::slot_inicializaEstilos);

    // The views take the form pointer and use its widgets in their constructors, so the pairs must
    // be built after setupUi.
    criaPares();
    for (QLineEdit *cnpj : {ui->lineEdit_CNPJ, ui->lineEdit_CNPJ_Desenvolvedor, ui->lineEdit_CNPJ_Estabelecimento})
        CursorDaMascara::instalaEm(cnpj);

    ui->label_ntp->setText(textoDaSonda(servicoNtp, QStringLiteral("Conectando...")));
    ui->label_sefaztest->setText(textoDaSonda(servicoSefaz, QStringLiteral("Conectando...")));
    // The window opens on page 4, the network page.
    selecionaAba(4);

    connect(&verifyPortTimer, &QTimer::timeout, this, &mainWindow2::on_verifyPort);
    // Before the first tick only the NTP query has gone out and no timeout is running. Until then
    // an unanswered query leaves "Conectando..." in both labels.
    verifyPortTimer.start(10000);

    connect(&m_ntpTest, &NtpTest::signalDateTimeNtp, this, &mainWindow2::on_LabelConection);
    m_ntpTest.enviaConsulta();

    // The intervals are set here but the timers are not started; each on_verifyPort round starts
    // them.
    ntpTimeoutTimer.setInterval(5000);
    connect(&ntpTimeoutTimer, &QTimer::timeout, this, &mainWindow2::on_timeOutNtp);
    sefazTimeoutTimer.setInterval(5000);
    connect(&sefazTimeoutTimer, &QTimer::timeout, this, &mainWindow2::on_timeOutSefaz);

    connect(&m_sefazTest, &SefazServerTest::signalSefazServer, this, &mainWindow2::on_sefazSever);
}

// O programa nunca fecha a janela antes de sair; desfazer os pares aqui serve a quem cria
// e descarta janelas, como os testes. As telas são filhas da janela e vão com ela.
mainWindow2::~mainWindow2()
{
    // deleteLater hands each deletion to the event loop of the thread that owns the controller,
    // instead of deleting it from here.
    for (IControl *controle : qAsConst(m_controles))
        controle->deleteLater();
    delete ui;
}

// Cada controlador antes da sua tela; o primeiro cria a thread de todos.
void mainWindow2::criaPares()
{
    auto *ativacao = new ControleAtivacao;
    m_viewAtivacao = new ViewAtivacao(ui, ativacao);
    // A successful activation moves the window to the binding page.
    connect(m_viewAtivacao, &ViewAtivacao::ativado, this, &mainWindow2::on_toolButton_Vinculacao_clicked);
    auto *vinculacao = new ControleVinculacao;
    m_viewVinculacao = new ViewVinculacao(ui, vinculacao);
    auto *fimAFim = new ControleFimAFim;
    m_viewFimAFim = new ViewFimAFim(ui, fimAFim);
    auto *trocaCod = new ControleTrocaCod;
    m_viewTrocaCod = new ViewTrocaCod(ui, trocaCod);
    auto *funcoes = new ControleFuncoes;
    m_viewFuncoes = new ViewFuncoes(ui, funcoes);
    auto *rede = new ControleRede;
    m_viewRede = new ViewRede(ui, rede);
    // The controllers are kept only so the destructor can release them; the views are reparented
    // to the window just below.
    m_controles = {ativacao, vinculacao, fimAFim, trocaCod, funcoes, rede};
    for (IView *view : std::initializer_list<IView *>{m_viewAtivacao, m_viewVinculacao, m_viewFimAFim,
                                                      m_viewTrocaCod, m_viewFuncoes, m_viewRede})
        view->setParent(this);
}

// Os botões não são exclusivos entre si: é esta chamada que deixa um só marcado.
void mainWindow2::selecionaAba(int indice)
{
    // Exactly one flag is true for indices 0 to 4. For example, 2 checks only TrocarCod, and any
    // index outside that range leaves every button unchecked.
    const bool marcados[5] = {indice == 0, indice == 1, indice == 2, indice == 3, indice == 4};
    ui->toolButton_Ativacao->setChecked(marcados[0]);
    ui->toolButton_Vinculacao->setChecked(marcados[1]);
    ui->toolButton_TrocarCod->setChecked(marcados[2]);
    ui->toolButton_Funcao->setChecked(marcados[3]);
    ui->toolButton_Rede->setChecked(marcados[4]);
    ui->stackedWidget->setCurrentIndex(indice);
}

void mainWindow2::on_toolButton_Ativacao_clicked()
{
    selecionaAba(0);
}

void mainWindow2::on_toolButton_Vinculacao_clicked()
{
    selecionaAba(1);
}

void mainWindow2::on_toolButton_TrocarCod_clicked()
{
    selecionaAba(2);
}

void mainWindow2::on_toolButton_Funcao_clicked()
{
    selecionaAba(3);
}

void mainWindow2::on_toolButton_Rede_clicked()
{
    selecionaAba(4);
}

void mainWindow2::slot_inicializaEstilos()
{
    ui->labelLogo->setPixmap(QPixmap(QStringLiteral(":/imagens/titulo_kovex.png")));
    qWarning("[mainWindow2] Carregando estilos");
    setStyleSheet(ESTILO_JANELA);
    ui->framePrincipal->setStyleSheet(ESTILO_BOTOES_ABA);
    ui->stackedWidget_Rede->setStyleSheet(ESTILO_PAGINAS_REDE);
    ui->pushButton_Cabo->setStyleSheet(ESTILO_BOTOES_INTERFACE);
    ui->pushButton_Wifi->setStyleSheet(ESTILO_BOTOES_INTERFACE);
    ui->pushButton_GPRS1->setStyleSheet(ESTILO_BOTOES_INTERFACE);
    ui->stackedWidget->setStyleSheet(ESTILO_PAGINAS);
    // This covers only the combo boxes that are children of the window when the slot runs.
    for (QComboBox *lista : findChildren<QComboBox *>())
        listas::mostraItensInteiros(lista);
}

void mainWindow2::on_verifyPort()
{
    m_ntpTest.enviaConsulta();
    m_sefazTest.enviaRequisicao();
    // start() restarts a timer that is already running, so each round gets a fresh 5-second
    // window.
    ntpTimeoutTimer.start();
    sefazTimeoutTimer.start();
}

void mainWindow2::on_timeOutNtp()
{
    ui->label_ntp->setText(textoDaSonda(servicoNtp, falhaDeConexao));
}

void mainWindow2::on_timeOutSefaz()
{
    ui->label_sefaztest->setText(textoDaSonda(servicoSefaz, falhaDeConexao));
}

void mainWindow2::on_LabelConection(QDateTime refTime, QDateTime origTime)
{
    Q_UNUSED(origTime)
    ntpTimeoutTimer.stop();
    ui->label_ntp->setText(textoDaSonda(servicoNtp, refTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
}

void mainWindow2::on_sefazSever(QString result)
{
    // Stopping here keeps the Sefaz result from being replaced by the failure text once 5 seconds
    // pass.
    sefazTimeoutTimer.stop();
    ui->label_sefaztest->setText(textoDaSonda(servicoSefaz, result));
}
