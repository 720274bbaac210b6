/*
 * Tests IView through ViewDeTeste. TelaDeTeste registers itself as the screen with
 * IView::defineTela and records each screen request as text. The cases check the window state,
 * cursors, message boxes and log lines produced by iniciaConsulta, by exibeAndamento for each step
 * and by encerraConsulta for each kind of reply, plus the step texts. m_controle and m_view are
 * created once and shared, so primeiraTelaRegistraOsTipos must run before the tests that use
 * m_view.
 */
#include "TesteIView.h"

#include "ControleAtivacao.h"
#include "ITelaDeConsulta.h"
#include "LogDeTeste.h"
#include "ViewDeTeste.h"

#include <QtTest>

namespace {

// Anota o que a consulta pediu à tela, na ordem.
class TelaDeTeste : public ITelaDeConsulta
{
public:
    // Registered only while the instance lives, so each test's local screen replaces any earlier
    // one and is removed again when it is destroyed.
    TelaDeTeste() { IView::defineTela(this); }
    ~TelaDeTeste() override { IView::defineTela(nullptr); }

    void habilitaJanelaPrincipal(bool habilitada) override
    {
        eventos << (habilitada ? "janela habilitada" : "janela desabilitada");
    }
    void mostraCursorDeEspera() override { eventos << "cursor de espera"; }
    void mostraCursorNormal() override { eventos << "cursor normal"; }
    void mostraCaixa(TipoDeCaixa tipo, const QString &titulo, const QString &texto) override
    {
        // Indexed by tipo, so the box types must have the values 0 to 2 in this order.
        const char *nomes[] = {"aviso", "crítica", "informação"};
        eventos << QStringLiteral("%1 \"%2\": %3").arg(nomes[tipo], titulo, texto);
    }

    QStringList eventos;
};

} // namespace

// O primeiro controlador cria a thread dos controladores; espera-se que ela atenda eventos,
// para que a sua linha de partida não caia no log de um teste.
void TesteIView::initTestCase()
{
    m_controle = new ControleAtivacao;
    // BlockingQueuedConnection returns only after the controller's thread has run the empty
    // lambda, which proves that thread is handling events.
    QMetaObject::invokeMethod(m_controle, [] {}, Qt::BlockingQueuedConnection);
}

void TesteIView::cleanupTestCase()
{
    delete m_view;
    // deleteLater lets the controller be deleted by its own thread's event loop rather than from
    // the test thread.
    m_controle->deleteLater();
}

void TesteIView::cleanup()
{
    // Makes sure no screen stays registered from one test to the next.
    IView::defineTela(nullptr);
}

// Roda antes de qualquer outra tela do processo existir.
void TesteIView::primeiraTelaRegistraOsTipos()
{
    LogDeTeste log;
    m_view = new ViewDeTeste(m_controle);
    // The second view creates no new log lines, so the types are registered once per process,
    // PASSOS_EXECUCAO first.
    delete new ViewDeTeste(m_controle);

    QVERIFY(QMetaType::type("IC_param") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("PASSOS_EXECUCAO") != QMetaType::UnknownType);
    QCOMPARE(log.entradas().size(), 2);
    QVERIFY(log.entradas()[0].mensagem.startsWith("registrando tipo PASSOS_EXECUCAO, retorno = "));
    QVERIFY(log.entradas()[1].mensagem.startsWith("registrando tipo IC_param, retorno = "));
}

void TesteIView::iniciaConsultaBloqueiaAJanelaEPede()
{
    LogDeTeste log;
    TelaDeTeste tela;
    QSignalSpy fim(m_view, &ViewDeTeste::fimRecebido);

    m_view->iniciaConsulta(IC_param{});

    // The window is disabled and the wait cursor shown synchronously, before the controller
    // answers.
    QCOMPARE(tela.eventos, (QStringList{"janela desabilitada", "cursor de espera"}));
    QVERIFY(log.contem(1, "Enviando solicitação."));
    // The answer arrives asynchronously through fimRecebido; an empty request ends with resultado
    // "falha".
    QVERIFY(fim.wait());
    QCOMPARE(fim.first().at(0).value<IC_param>(), (IC_param{{"resultado", "falha"}}));
}

// Columns are the step, its log line (empty means nothing is logged) and the screen events. Steps
// 1 and 5 stay silent, step 2 only sets the wait cursor, and negative steps log their text. -3, -8
// and -12 also show a warning box and then the normal cursor, while -2 only logs. Values 0 and 6
// fall outside the known steps.
void TesteIView::exibeAndamento_data()
{
    QTest::addColumn<int>("passo");
    QTest::addColumn<QString>("linhaDoLog");
    QTest::addColumn<QStringList>("eventos");

    QTest::newRow("recebido") << 1 << "" << QStringList();
    QTest::newRow("aguardando") << 2 << "" << QStringList{"cursor de espera"};
    QTest::newRow("respondido") << 5 << "" << QStringList();
    QTest::newRow("código longo sem caixa")
        << -2 << "Código de Ativação deve ser menor ou igual a\n32 caracteres alfanuméricos." << QStringList();
    QTest::newRow("confirmação com caixa")
        << -3 << "Código de Ativação diferente da confirmação."
        << QStringList{"aviso \"Erro de operação\": Código de Ativação diferente da confirmação.", "cursor normal"};
    QTest::newRow("tempo esgotado com caixa")
        << -8 << "Tempo esgotado para resposta."
        << QStringList{"aviso \"Erro de operação\": Tempo esgotado para resposta.\nO computador não falou com o "
                       "equipamento: veja se o cabo USB está ligado, se o equipamento está aceso e se o serviço "
                       "Zuraduvuduz está rodando.",
                       "cursor normal"};
    QTest::newRow("formato FimAFim com caixa")
        << -12 << "Erro no formato do arquivo FimAFim.xml."
        << QStringList{"aviso \"Erro de operação\": Erro no formato do arquivo FimAFim.xml.", "cursor normal"};
    QTest::newRow("zero") << 0 << "Erro esconhecido: 0" << QStringList();
    QTest::newRow("seis") << 6 << "Erro esconhecido: 6" << QStringList();
}

void TesteIView::exibeAndamento()
{
    QFETCH(int, passo);
    QFETCH(QString, linhaDoLog);
    QFETCH(QStringList, eventos);

    LogDeTeste log;
    TelaDeTeste tela;
    // exibeAndamento returns true for every row, including the unknown steps.
    QVERIFY(m_view->exibeAndamento(static_cast<PASSOS_EXECUCAO>(passo)));
    QCOMPARE(tela.eventos, eventos);
    if (linhaDoLog.isEmpty()) {
        QVERIFY(log.entradas().isEmpty());
    } else {
        // A logged step gives a single level-1 entry with context ViewDeTeste.
        QCOMPARE(log.entradas().size(), 1);
        QCOMPARE(log.entradas()[0].nivel, 1);
        QCOMPARE(log.entradas()[0].contexto, QString("ViewDeTeste"));
        QCOMPARE(log.entradas()[0].mensagem, linhaDoLog);
    }
}

// An invalid resposta leaves valoresRetornados out, and an empty caixa means no box is expected.
// Rejections on sales and cancellations add "(rejeição N)" and an explanation line, with a
// fallback for codes outside the table. Successful sales and cancellations are titled "Mensagem
// Sefaz" and other successes "Resultado". Text without pipes gives a critical box, and a missing
// or empty reply gives no box.
void TesteIView::encerraConsulta_data()
{
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<QVariant>("resposta"); // inválido: resultado sem a chave
    QTest::addColumn<QString>("caixa");

    QTest::newRow("venda rejeitada") << "EnviarDadosVenda" << QVariant("123|06010|1999|Erro de validação|||")
                                     << "aviso \"Operação não realizada\": 06010 - Erro de validação (rejeição 1999)\n"
                                        "1999: o conteúdo do XML foi recusado (campo faltando ou fora do formato, "
                                        "elemento fora de ordem ou desconhecido, CNPJ do emitente ou vinculação "
                                        "diferentes dos do equipamento); o log do equipamento costuma dizer qual";
    QTest::newRow("venda aceita") << "EnviarDadosVenda" << QVariant("123|06000|0000|Emitido com sucesso|||x|x|x|x|x|x")
                                  << "informação \"Mensagem Sefaz\": 06000 - Emitido com sucesso";
    QTest::newRow("cancelamento recusado")
        << "CancelarUltimaVenda" << QVariant("123|07007|1232|Erro de validação do conteúdo||")
        << "aviso \"Operação não realizada\": 07007 - Erro de validação do conteúdo (rejeição 1232)\n"
           "1232: o documento do consumidor no cancelamento difere do da venda (campo dest/CNPJ)";
    QTest::newRow("rejeição fora da tabela, dita não documentada")
        << "CancelarUltimaVenda" << QVariant("123|07007|1300|Erro de validação do conteúdo||")
        << "aviso \"Operação não realizada\": 07007 - Erro de validação do conteúdo (rejeição 1300)\n"
           "1300: código não documentado";
    QTest::newRow("cancelamento só código") << "CancelarUltimaVenda" << QVariant("123|07000")
                                            << "informação \"Mensagem Sefaz\": 07000 - Messagem Vazia!";
    QTest::newRow("vinculação: a mensagem, não o CCCC")
        << "" << QVariant("123|13000|0000|Assinatura do AC registrada||")
        << "informação \"Resultado\": 13000 - Assinatura do AC registrada";
    // The code decides the box kind: 04003 and 10098 warn, while 04000, 04006 and 13000 only
    // inform.
    QTest::newRow("ativação recusada") << "" << QVariant("123|04003|SAT já ativado||")
                                       << "aviso \"Operação não realizada\": 04003 - SAT já ativado";
    QTest::newRow("ocupado") << "" << QVariant("123|10098|SAT em processamento. Tente novamente.||")
                             << "aviso \"Operação não realizada\": 10098 - SAT em processamento. Tente novamente.";
    QTest::newRow("ativação com pedido de certificado") << "" << QVariant("123|04006|CSR criado||")
                                                        << "informação \"Resultado\": 04006 - CSR criado";
    QTest::newRow("código vazio") << "" << QVariant("123||x") << "aviso \"Operação não realizada\": código de Erro vazio! - x";
    QTest::newRow("mensagem vazia") << "Log" << QVariant("123|04000")
                                    << "informação \"Resultado\": 04000 - Messagem Vazia!";
    QTest::newRow("falha de sistema") << "" << QVariant("Não foi possível carregar")
                                      << "crítica \"Falha de Sistema\": Não foi possível carregar";
    QTest::newRow("sem resposta") << "" << QVariant() << "";
    QTest::newRow("resposta vazia") << "" << QVariant("") << "";
}

void TesteIView::encerraConsulta()
{
    QFETCH(QString, funcao);
    QFETCH(QVariant, resposta);
    QFETCH(QString, caixa);

    TelaDeTeste tela;
    // resultado is always "falha" here; the box kind comes from the reply, not from this key.
    IC_param resultados{{"resultado", "falha"}, {"funcao", funcao}};
    if (resposta.isValid())
        resultados.insert("valoresRetornados", resposta);
    // Declares the expected debug line, so an unexpected or missing one fails the test.
    QTest::ignoreMessage(QtDebugMsg, "[IView] encerraConsulta()");
    m_view->encerraConsulta(resultados);

    // The window is re-enabled and the cursor restored before any box is shown.
    QStringList esperados{"janela habilitada", "cursor normal"};
    if (!caixa.isEmpty())
        esperados << caixa;
    QCOMPARE(tela.eventos, esperados);
}

void TesteIView::textosDosPassos()
{
    // Step 1 has no text, -5 has a fixed message, and -13 falls back to the unknown text with its
    // number.
    QCOMPARE(consulta::textoDoPasso(1), QString());
    QCOMPARE(consulta::textoDoPasso(-5), QString("Erro interno: parâmetros insuficientes."));
    QCOMPARE(consulta::textoDoPasso(-13), QString("Erro esconhecido: -13"));
    QVERIFY(!consulta::pedeCaixaDeAviso(-2));
}
