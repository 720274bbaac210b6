/*
 * Drives the activation, binding, code change and end-to-end test screens through JanelaEmTeste.
 * That helper fills widgets by object name, clicks buttons and answers driver calls with text set
 * beforehand through biblioteca.responde. Most cases check three things in turn: the IC_param
 * request returned by consulta against PedidosDasTelas, the argument list the driver received, and
 * the message boxes shown, written as kind|title|text. What the screens keep between sessions is
 * written and read through the grava and le functions and cleared before every case, so any stored
 * value comes from the case itself. Dialogs that open during a request are answered by handlers
 * registered in advance with quandoAparecer.
 */
#include "TesteTelas.h"

#include "CodigoGuardado.h"
#include "DialogFuncao.h"
#include "EstadoDaTela.h"
#include "JanelaEmTeste.h"
#include "PedidosDasTelas.h"
#include "ViewAtivacao.h"
#include "ViewFimAFim.h"
#include "ViewTrocaCod.h"
#include "ViewVinculacao.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// The masked text the CNPJ fields show for the digits the cases type: 11222333000181 becomes
// 11.222.333/0001-81 and 11444777000161 becomes 11.444.777/0001-61.
const QString cnpjEstabelecimento = QStringLiteral("11.222.333/0001-81");
const QString cnpjSoftwareHouse = QStringLiteral("11.444.777/0001-61");

// A chamada ao driver sem o número de sessão, que depende do que o processo já pediu.
QStringList semSessao(QStringList chamada)
{
    // A list with zero or one element has no session entry and is returned unchanged; otherwise
    // element 1 is dropped, so {name, session, a, b} compares as {name, a, b}.
    if (chamada.size() > 1)
        chamada.removeAt(1);
    return chamada;
}

void preencheAtivacao(JanelaEmTeste &janela, const QString &codigo)
{
    janela.digitaCodigoDaAtivacao(codigo);
    janela.digita(QStringLiteral("lineEdit_CNPJ"), QStringLiteral("11222333000181"));
    // Index 19 of the state list is the entry the requests expect as "35 - SP - SÃO PAULO", sent
    // to the driver as 35.
    janela.escolhe(QStringLiteral("comboBox_estado"), 19);
}

void preencheVinculacao(JanelaEmTeste &janela, const QString &assinatura)
{
    // Typed as bare digits; the fields mask them to 11.444.777/0001-61 and 12.345.678/0001-95, the
    // forms the requests expect.
    janela.digita(QStringLiteral("lineEdit_CNPJ_Desenvolvedor"), QStringLiteral("11444777000161"));
    janela.digita(QStringLiteral("lineEdit_CNPJ_Estabelecimento"), QStringLiteral("12345678000195"));
    janela.digita(QStringLiteral("textEdit_Assinatura_AC"), assinatura);
}

QString vendaDeExemplo()
{
    // The sample sale that the end-to-end request carries; the cases compare it both with the
    // request and with the XML handed to the driver.
    QFile arquivo(QStringLiteral(":/fimAfim.xml"));
    arquivo.open(QIODevice::ReadOnly);
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace

void TesteTelas::init()
{
    // Wipes what the screens keep between sessions, so each case's grava calls and le checks see
    // only that case.
    limpaEstadoDaTela();
}

void TesteTelas::ativacaoPedeComOsTextosDaPagina()
{
    JanelaEmTeste janela;
    preencheAtivacao(janela, QStringLiteral("abcd1234"));
    // The driver reply is pipe-separated; the box shows its second and third fields as code -
    // message, here 04000 - Ativado com sucesso.
    janela.biblioteca.responde(QStringLiteral("AtivarSAT"), QStringLiteral("7|04000|Ativado com sucesso"));

    const IC_param pedido = janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE"));
    QCOMPARE(pedido, PedidosDasTelas::ativacao(QStringLiteral("abcd1234"), cnpjEstabelecimento,
                                               QStringLiteral("35 - SP - SÃO PAULO")));
    QCOMPARE(semSessao(janela.biblioteca.ultimaChamada()),
             (QStringList{"AtivarSAT", "1", "abcd1234", "11222333000181", "35"}));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|04000 - Ativado com sucesso"});

    // The code is kept as a code|confirmation pair; both halves come from what was typed on the
    // page, hence abcd1234 twice.
    QCOMPARE(leCodigoAtivacao(), QStringLiteral("abcd1234|abcd1234"));
    QCOMPARE(leCnpjEstabelecimento(), cnpjEstabelecimento);
    QCOMPARE(leEstadoFederacao(-1), 19);
    QCOMPARE(leCertificadoDigital(), 0);
}

// Só a ativação aceita leva à vinculação e marca o módulo como ativo; uma recusa da conferência, do
// equipamento ou a falta do driver deixam a página.
void TesteTelas::ativacaoSoAvancaNoSucesso()
{
    JanelaEmTeste janela;
    auto *paginas = janela.widget<QStackedWidget>(QStringLiteral("stackedWidget"));
    janela.clica(QStringLiteral("toolButton_Ativacao"));
    preencheAtivacao(janela, QStringLiteral("abcd1234"));
    // The last check digit is changed from 1 to 2, so validation fails on the screen and no driver
    // call is made.
    janela.digita(QStringLiteral("lineEdit_CNPJ"), QStringLiteral("11222333000182"));

    janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE"));
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Erro de operação|CNPJ do Estabelecimento inválido."});
    QCOMPARE(paginas->currentIndex(), 0);

    janela.digita(QStringLiteral("lineEdit_CNPJ"), QStringLiteral("11222333000181"));
    // A refusal from the equipment gives a warning titled Operação não realizada and leaves the
    // page on index 0.
    janela.biblioteca.responde(QStringLiteral("AtivarSAT"), QStringLiteral("8|04003|Erro na ativação||"));
    janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE"));
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Operação não realizada|04003 - Erro na ativação"});
    QCOMPARE(paginas->currentIndex(), 0);

    // O 04002 com o estado 35 de partida: a dica de que o MF-e só ativa com o Ceará; com o 23, só a recusa.
    janela.biblioteca.responde(QStringLiteral("AtivarSAT"), QStringLiteral("8|04002|Erro na ativação: CNPJ inválido||"));
    janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE"));
    QCOMPARE(janela.caixasNovas(),
             (QStringList{"aviso|Operação não realizada|04002 - Erro na ativação: CNPJ inválido",
                          "informação|Estado da ativação|Se o equipamento é um MF-e: ele só ativa com o estado \"23 - "
                          "CE - CEARÁ\", e esta ativação foi enviada com \"35 - SP - SÃO PAULO\". Escolha o Ceará e "
                          "ative de novo."}));
    janela.escolhe(QStringLiteral("comboBox_estado"), janela.widget<QComboBox>(QStringLiteral("comboBox_estado"))
                                                          ->findText(QStringLiteral("23 - CE - CEARÁ")));
    janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE"));
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Operação não realizada|04002 - Erro na ativação: CNPJ inválido"});

    // A reply with no pipe at all is treated as a system failure and shown as a critical box
    // carrying the raw text.
    janela.biblioteca.responde(QStringLiteral("AtivarSAT"), QStringLiteral("Biblioteca do driver não encontrada"));
    janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE"));
    QCOMPARE(janela.caixasNovas(), QStringList{"crítica|Falha de Sistema|Biblioteca do driver não encontrada"});
    QCOMPARE(paginas->currentIndex(), 0);
    QVERIFY(!janela.widget<QRadioButton>(QStringLiteral("radioButton_ativado"))->isChecked());

    // Only the accepted 04000 code moves to page 1, swaps which tool button is checked and marks
    // the module as active, on screen and in storage.
    janela.biblioteca.responde(QStringLiteral("AtivarSAT"), QStringLiteral("9|04000|Ativado corretamente|||Q1NS"));
    janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE"));
    QCOMPARE(paginas->currentIndex(), 1);
    QVERIFY(janela.widget<QToolButton>(QStringLiteral("toolButton_Vinculacao"))->isChecked());
    QVERIFY(!janela.widget<QToolButton>(QStringLiteral("toolButton_Ativacao"))->isChecked());
    QVERIFY(janela.widget<QRadioButton>(QStringLiteral("radioButton_ativado"))->isChecked());
    QVERIFY(leModuloAtivo());
}

// Depois de uma partida com um código guardado, a rede começa com o módulo ativo.
void TesteTelas::codigoGuardadoComecaComModuloAtivo()
{
    // Written before the window exists, so the page reads it while the window is being built.
    gravaCodigoAtivacao(QStringLiteral("guardado1|guardado1"));
    JanelaEmTeste janela;
    QVERIFY(janela.widget<QRadioButton>(QStringLiteral("radioButton_ativado"))->isChecked());
}

void TesteTelas::cnpjComecaNaPrimeiraPosicaoVazia_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("aba");
    QTest::addColumn<bool>("peloTeclado");
    // Two rows enter the field by a click two thirds of the way across it, and one by Tab focus
    // after the cursor was left at position 9.
    QTest::newRow("ativação, clique no meio") << "lineEdit_CNPJ" << "toolButton_Ativacao" << false;
    QTest::newRow("software house, clique no meio") << "lineEdit_CNPJ_Desenvolvedor" << "toolButton_Vinculacao" << false;
    QTest::newRow("estabelecimento, pelo teclado") << "lineEdit_CNPJ_Estabelecimento" << "toolButton_Vinculacao" << true;
}

// Entrando num CNPJ vazio pelo meio, os algarismos digitados começam na primeira posição.
void TesteTelas::cnpjComecaNaPrimeiraPosicaoVazia()
{
    QFETCH(QString, campo);
    QFETCH(QString, aba);
    QFETCH(bool, peloTeclado);

    JanelaEmTeste janela;
    // Focus and the mouse click need an active window, so the case waits for activation before
    // going on.
    janela.janela()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela.janela()));
    janela.clica(aba);
    auto *cnpj = janela.widget<QLineEdit>(campo);
    if (peloTeclado) {
        cnpj->setCursorPosition(9);
        cnpj->setFocus(Qt::TabFocusReason);
    } else {
        QTest::mouseClick(cnpj, Qt::LeftButton, {}, QPoint(cnpj->width() * 2 / 3, cnpj->height() / 2));
    }
    // QTRY because the jump to position 0 may be applied after the focus event has been handled,
    // not at once.
    QTRY_COMPARE(cnpj->cursorPosition(), 0);
    // Fourteen digits typed from position 0 fill the mask exactly, giving 11.222.333/0001-81.
    QTest::keyClicks(cnpj, QStringLiteral("11222333000181"));
    QCOMPARE(cnpj->text(), cnpjEstabelecimento);
}

void TesteTelas::ativacaoCarregaOParGuardado_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("confirmacao");
    // Only a pair of exactly two parts with a non-empty first part replaces the ini values; no
    // bar, three parts or an empty first part all keep doIni1234 and doIni5678.
    QTest::newRow("par") << "guardado1|guardado2" << "guardado1" << "guardado2";
    QTest::newRow("sem barra") << "guardado1" << "doIni1234" << "doIni5678";
    QTest::newRow("três partes") << "a1|b2|c3" << "doIni1234" << "doIni5678";
    QTest::newRow("primeira vazia") << "|guardado2" << "doIni1234" << "doIni5678";
}

// O ini preenche os campos; o par guardado, quando vale, toma o lugar dele.
void TesteTelas::ativacaoCarregaOParGuardado()
{
    QFETCH(QString, guardado);
    QFETCH(QString, codigo);
    QFETCH(QString, confirmacao);
    gravaCodigoAtivacao(guardado);
    gravaCnpjEstabelecimento(cnpjEstabelecimento);
    gravaEstadoFederacao(9);

    // The lambda writes the ini before the window reads it, so the ini values are what the fields
    // show whenever the stored pair is rejected.
    JanelaEmTeste janela([](Configuracao &ini) {
        ini.atualizaParametroString(QStringLiteral("CADASTRO"), QStringLiteral("CodigoAtivacao"), QStringLiteral("doIni1234"));
        ini.atualizaParametroString(QStringLiteral("CADASTRO"), QStringLiteral("ConfirmeCodigoAtivacao"),
                                    QStringLiteral("doIni5678"));
    });
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_codigo"))->text(), codigo);
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_confCodigo"))->text(), confirmacao);
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_CNPJ"))->text(), cnpjEstabelecimento);
    // The stored CNPJ and state, written before the window is built, are loaded into the
    // activation page in each row.
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_estado"))->currentText(), QStringLiteral("23 - CE - CEARÁ"));
}

void TesteTelas::vinculacaoUsaOCodigoDaAtivacaoEGuardaAPagina()
{
    JanelaEmTeste janela;
    // The binding request takes its code from the activation page, so it is typed there before
    // switching to the binding tab.
    janela.digitaCodigoDaAtivacao(QStringLiteral("codigo123"));
    janela.digita(QStringLiteral("lineEdit_CNPJ"), QStringLiteral("11222333000181"));
    janela.clica(QStringLiteral("toolButton_Vinculacao"));
    preencheVinculacao(janela, QStringLiteral("assinatura do AC"));
    janela.biblioteca.responde(QStringLiteral("AssociarAssinatura"), QStringLiteral("9|13000|0000|Assinatura do AC registrada||"));

    const IC_param pedido = janela.consulta<ViewVinculacao>(QStringLiteral("pushButton_Vincular"));
    QCOMPARE(pedido, PedidosDasTelas::vinculacao(QStringLiteral("codigo123"), QStringLiteral("12.345.678/0001-95"),
                                                 cnpjSoftwareHouse, QStringLiteral("assinatura do AC")));
    QCOMPARE(semSessao(janela.biblioteca.ultimaChamada()),
             (QStringList{"AssociarAssinatura", "codigo123", "1144477700016112345678000195", "assinatura do AC"}));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|13000 - Assinatura do AC registrada"});

    // O CNPJ do estabelecimento é um só no armazenamento: vale o da última página usada.
    QCOMPARE(leCnpjSoftwareHouse(), cnpjSoftwareHouse);
    // The establishment CNPJ typed on the binding page, 12.345.678/0001-95, overwrote the
    // 11.222.333/0001-81 typed on the activation page.
    QCOMPARE(leCnpjEstabelecimento(), QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(leAssinaturaAC(), QStringLiteral("assinatura do AC"));
}

void TesteTelas::vinculacaoCarregaOQueFoiGuardado()
{
    gravaCnpjSoftwareHouse(cnpjSoftwareHouse);
    gravaCnpjEstabelecimento(cnpjEstabelecimento);
    gravaAssinaturaAC(QStringLiteral("assinatura guardada"));
    // The values are stored before the window is built, so the binding page must show them without
    // any request being made.
    JanelaEmTeste janela;
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_CNPJ_Desenvolvedor"))->text(), cnpjSoftwareHouse);
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_CNPJ_Estabelecimento"))->text(), cnpjEstabelecimento);
    QCOMPARE(janela.widget<QPlainTextEdit>(QStringLiteral("textEdit_Assinatura_AC"))->toPlainText(),
             QStringLiteral("assinatura guardada"));
}

void TesteTelas::trocaDeCodigoSubstituiOGuardado_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<bool>("trocado");
    // Only the 18000 reply counts as an accepted change; with 18002 every stored copy must keep
    // the old code.
    QTest::newRow("aceita") << "3|18000|Código de ativação alterado com sucesso||"
                            << "informação|Resultado|18000 - Código de ativação alterado com sucesso" << true;
    QTest::newRow("recusada") << "3|18002|Código de ativação de emergência incorreto||"
                              << "aviso|Operação não realizada|18002 - Código de ativação de emergência incorreto"
                              << false;
}

// Aceita a troca, o novo código vai para a página de ativação, para o ini e para o que a tela guarda.
void TesteTelas::trocaDeCodigoSubstituiOGuardado()
{
    QFETCH(QString, resposta);
    QFETCH(QString, caixa);
    QFETCH(bool, trocado);

    gravaCodigoAtivacao(QStringLiteral("antigo123|antigo123"));
    // The ini starts with the old pair as well, so the refused row shows that nothing in the ini
    // is overwritten either.
    JanelaEmTeste janela([](Configuracao &ini) {
        CodigoGuardado::grava(&ini, QStringLiteral("antigo123"), QStringLiteral("antigo123"));
    });
    janela.clica(QStringLiteral("toolButton_TrocarCod"));
    // Index 1 of the code type is the emergency code; the request carries its text and the driver
    // receives 2 as the second argument.
    janela.escolhe(QStringLiteral("comboBox_tipoCodigo"), 1);
    janela.digita(QStringLiteral("lineEdit_codigoAtual"), QStringLiteral("abc"));
    janela.digita(QStringLiteral("lineEdit_novoCodigo"), QStringLiteral("novo12345"));
    janela.digita(QStringLiteral("lineEdit_confirmaNovoCodigo"), QStringLiteral("novo12345"));
    janela.biblioteca.responde(QStringLiteral("TrocarCodigoDeAtivacao"), resposta);

    const IC_param pedido = janela.consulta<ViewTrocaCod>(QStringLiteral("pushButton_Confirmar"));
    QCOMPARE(pedido, PedidosDasTelas::trocaDeCodigo(QStringLiteral("2 - Codigo Ativação de Emergência"),
                                                    QStringLiteral("abc"), QStringLiteral("novo12345")));
    QCOMPARE(semSessao(janela.biblioteca.ultimaChamada()),
             (QStringList{"TrocarCodigoDeAtivacao", "abc", "2", "novo12345", "novo12345"}));
    QCOMPARE(janela.caixasNovas(), QStringList{caixa});

    // After an accepted change the new code must appear in all four places: the stored pair, both
    // ini entries and both activation fields.
    const QString esperado = trocado ? QStringLiteral("novo12345") : QStringLiteral("antigo123");
    QCOMPARE(leCodigoAtivacao(), esperado + QLatin1Char('|') + esperado);
    QCOMPARE(CodigoGuardado::le(&janela.configuracao), esperado);
    QCOMPARE(CodigoGuardado::leConfirmacao(&janela.configuracao), esperado);
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_codigo"))->text(), esperado);
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_confCodigo"))->text(), esperado);
}

void TesteTelas::fimAFimDaVinculacao_data()
{
    QTest::addColumn<bool>("vinculado");
    QTest::addColumn<QString>("assinaturaDigitada");
    QTest::addColumn<QString>("assinaturaPedida");
    // When the sale is bound, an empty signature is sent as XXXXXXX; when it isn't, the request
    // has no signature and the sale goes out unchanged.
    QTest::newRow("sim, assinatura vazia") << true << "" << "XXXXXXX";
    QTest::newRow("sim, assinatura digitada") << true << "ASSINATURA" << "ASSINATURA";
    QTest::newRow("não") << false << "ASSINATURA" << "";
}

// Da página de vinculação: o CNPJ do estabelecimento vem desta página, a venda é a do programa.
void TesteTelas::fimAFimDaVinculacao()
{
    QFETCH(bool, vinculado);
    QFETCH(QString, assinaturaDigitada);
    QFETCH(QString, assinaturaPedida);

    JanelaEmTeste janela;
    janela.digitaCodigoDaAtivacao(QStringLiteral("codigo123"));
    janela.digita(QStringLiteral("lineEdit_CNPJ"), QStringLiteral("11222333000181"));
    janela.clica(QStringLiteral("toolButton_Vinculacao"));
    preencheVinculacao(janela, assinaturaDigitada);
    janela.widget<QRadioButton>(vinculado ? QStringLiteral("radioButton_VinculadoSim")
                                          : QStringLiteral("radioButton_VinculadoNao"))
        ->setChecked(true);
    janela.biblioteca.responde(QStringLiteral("TesteFimAFim"), QStringLiteral("4|09000|Emitido com sucesso"));

    const IC_param pedido = janela.consulta<ViewFimAFim>(QStringLiteral("pushButton_TstFimAFim"));
    QCOMPARE(pedido, PedidosDasTelas::fimAFim(QStringLiteral("codigo123"), vendaDeExemplo(),
                                              QStringLiteral("12.345.678/0001-95"), cnpjSoftwareHouse, assinaturaPedida));
    // The fourth argument of the driver call is the sale XML.
    const QString enviada = janela.biblioteca.ultimaChamada().value(3);
    if (vinculado) {
        // A bound sale gets the signature and the establishment CNPJ, as bare digits, written into
        // its XML.
        QVERIFY(enviada.contains(QStringLiteral("<signAC>%1</signAC>").arg(assinaturaPedida)));
        QVERIFY(enviada.contains(QStringLiteral("<CNPJ>12345678000195</CNPJ>")));
    } else {
        QCOMPARE(enviada, vendaDeExemplo());
    }
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|09000 - Emitido com sucesso"});
}

// Da página de funções: o diálogo pergunta pela vinculação; cancelado, nada é pedido.
void TesteTelas::fimAFimDasFuncoesPassaPeloDialogo()
{
    gravaAssinaturaAC(QStringLiteral("guardada"));
    JanelaEmTeste janela;
    janela.digitaCodigoDaAtivacao(QStringLiteral("codigo123"));
    janela.digita(QStringLiteral("lineEdit_CNPJ"), QStringLiteral("11222333000181"));
    janela.digita(QStringLiteral("lineEdit_CNPJ_Estabelecimento"), QStringLiteral("12345678000195"));
    janela.clica(QStringLiteral("toolButton_Funcao"));

    // The handler must be registered before consulta, because the dialog only opens while the
    // request is being made; clicking pushButton closes it without sending.
    quandoAparecer<DialogFuncao>([](DialogFuncao *dialogo) { clicaEm(dialogo, QStringLiteral("pushButton")); });
    // A cancelled dialog gives an empty request and makes no driver call at all.
    QCOMPARE(janela.consulta<ViewFimAFim>(QStringLiteral("pushButton_FimAFim")), IC_param());
    QVERIFY(janela.biblioteca.chamadas().isEmpty());

    QString assinaturaMostrada;
    // The dialog is expected to open with the stored signature, which the handler records and then
    // replaces before sending.
    quandoAparecer<DialogFuncao>([&assinaturaMostrada](DialogFuncao *dialogo) {
        auto *assinatura = dialogo->findChild<QTextEdit *>(QStringLiteral("textEdit_Assinatura"));
        assinaturaMostrada = assinatura->toPlainText();
        assinatura->setPlainText(QStringLiteral("digitada no diálogo"));
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    janela.biblioteca.responde(QStringLiteral("TesteFimAFim"), QStringLiteral("5|09000|Emitido com sucesso"));
    const IC_param pedido = janela.consulta<ViewFimAFim>(QStringLiteral("pushButton_FimAFim"));
    QCOMPARE(assinaturaMostrada, QStringLiteral("guardada"));
    QCOMPARE(pedido.value(QStringLiteral("assinaturaAC")).toString(), QStringLiteral("digitada no diálogo"));
    // The CNPJ comes from the activation page (11.222.333/0001-81), not from the 12345678000195
    // typed on the binding page.
    QCOMPARE(pedido.value(QStringLiteral("CNPJ")).toString(), cnpjEstabelecimento);
    QCOMPARE(pedido.value(QStringLiteral("codigo")).toString(), QStringLiteral("codigo123"));
    QCOMPARE(leAssinaturaAC(), QStringLiteral("guardada")); // o diálogo não guarda a assinatura
}

// Com um par guardado, o diálogo da página de funções mostra o código: o digitado nele é o enviado,
// e só fica guardado se o equipamento o aceitar.
void TesteTelas::fimAFimDasFuncoesEnviaOCodigoDoDialogo_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("aceito") << "5|09000|Emitido com sucesso" << "digitado1|digitado1";
    QTest::newRow("recusado") << "5|09001|Código de ativação inválido" << "guardado1|guardado1";
}

void TesteTelas::fimAFimDasFuncoesEnviaOCodigoDoDialogo()
{
    QFETCH(QString, resposta);
    QFETCH(QString, guardado);
    // A stored pair exists, so the dialog must offer guardado1 rather than dapagina1 from the
    // page.
    gravaCodigoAtivacao(QStringLiteral("guardado1|guardado1"));
    JanelaEmTeste janela;
    janela.digitaCodigoDaAtivacao(QStringLiteral("dapagina1"));
    janela.clica(QStringLiteral("toolButton_Funcao"));
    quandoAparecer<DialogFuncao>([](DialogFuncao *dialogo) {
        auto *codigo = dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_Codigo"));
        auto *confirmacao = dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_CodConf"));
        // QTRY because the code may be filled in after the dialog appears; a plain QCOMPARE could
        // run too early.
        QTRY_COMPARE(codigo->text(), QStringLiteral("guardado1"));
        codigo->setText(QStringLiteral("digitado1"));
        confirmacao->setText(QStringLiteral("digitado1"));
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    janela.biblioteca.responde(QStringLiteral("TesteFimAFim"), resposta);
    const IC_param pedido = janela.consulta<ViewFimAFim>(QStringLiteral("pushButton_FimAFim"));
    QCOMPARE(pedido.value(QStringLiteral("codigo")).toString(), QStringLiteral("digitado1"));
    QCOMPARE(pedido.value(QStringLiteral("confCod")).toString(), QStringLiteral("digitado1"));
    // The third argument of the driver call is the activation code, which must be the one typed in
    // the dialog.
    QCOMPARE(janela.biblioteca.ultimaChamada().value(2), QStringLiteral("digitado1"));
    // The stored pair becomes digitado1 only when the equipment answers 09000; the refusal leaves
    // guardado1 in place.
    QCOMPARE(leCodigoAtivacao(), guardado);
}
