/*
 * Runs DialogFuncao modally through exec(), with quandoAparecer scheduling a lambda that plays the
 * user once the dialog shows. Desfecho keeps what the dialog reports after it closes. The tests
 * check which radio button starts checked and how the stored pair and module status fill the
 * fields. They also check what is persisted after sending, cancelling or pressing Escape. init()
 * wipes the stored state first, so each test starts with nothing stored.
 */
#include "TesteDialogoFuncao.h"

#include "DialogFuncao.h"
#include "EstadoDaTela.h"
#include "JanelaEmTeste.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTextEdit>
#include <QtTest>

namespace {

// Values read from the dialog after exec() returns, so the assertions run once the modal loop has
// ended.
struct Desfecho
{
    int resultado = -1;
    QString codigo;
    QString confirmacao;
    QString par;
};

// Abre o diálogo no modo de código e, quando ele aparecer, roda a ação do usuário.
Desfecho executaNoModoCodigo(const std::function<void(DialogFuncao *)> &usuario)
{
    DialogFuncao dialogo;
    dialogo.defineModoCodigo();
    // Registered before exec() because exec() blocks until the dialog closes; the action must
    // close the dialog itself, or exec() keeps waiting.
    quandoAparecer<DialogFuncao>(usuario);
    Desfecho desfecho;
    desfecho.resultado = dialogo.exec();
    desfecho.codigo = dialogo.codigoInformado();
    desfecho.confirmacao = dialogo.confirmacaoInformada();
    desfecho.par = dialogo.parParaGuardar();
    // QCOMPARE returns plain void on failure, which cannot compile in a function returning
    // Desfecho, so it runs inside a void lambda.
    [&] { QCOMPARE(dialogo.width(), 500); }();
    return desfecho;
}

QLineEdit *campo(DialogFuncao *dialogo, const char *nome)
{
    // findChild matches the objectName from the form and gives null when no child has that name.
    return dialogo->findChild<QLineEdit *>(QLatin1String(nome));
}

void digitaCodigos(DialogFuncao *dialogo, const QString &codigo, const QString &confirmacao)
{
    // keyClicks types after whatever text is already there, so callers clear the fields first when
    // they might be filled.
    QTest::keyClicks(campo(dialogo, "lineEdit_Codigo"), codigo);
    QTest::keyClicks(campo(dialogo, "lineEdit_CodConf"), confirmacao);
}

// Com um par guardado, os campos vêm cheios.
void esperaCarregar(DialogFuncao *dialogo)
{
    // QTRY_VERIFY polls until the field has text or the timeout passes, so the action does not
    // start before the stored pair reaches the form.
    QTRY_VERIFY(!campo(dialogo, "lineEdit_Codigo")->text().isEmpty());
}

bool statusGuardado()
{
    // Only the presence of the key is checked, which tells "never answered" apart from an answer
    // of any value.
    return QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).contains(QStringLiteral("ATIVACAO/STATUS_MODULO_ATIVO"));
}

} // namespace

void TesteDialogoFuncao::init()
{
    limpaEstadoDaTela();
}

void TesteDialogoFuncao::semNadaGuardadoUsaODigitado()
{
    // With nothing stored, "Sim" starts checked and the code fields start empty.
    bool simMarcado = false;
    const Desfecho desfecho = executaNoModoCodigo([&simMarcado](DialogFuncao *dialogo) {
        simMarcado = dialogo->findChild<QRadioButton *>(QStringLiteral("radioButton_AtivadoSim"))->isChecked();
        QVERIFY(campo(dialogo, "lineEdit_Codigo")->text().isEmpty());
        digitaCodigos(dialogo, QStringLiteral("digitado1"), QStringLiteral("digitado1"));
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    QVERIFY(simMarcado);
    QCOMPARE(desfecho.resultado, int(QDialog::Accepted));
    QCOMPARE(desfecho.codigo, QStringLiteral("digitado1"));
    QCOMPARE(desfecho.confirmacao, QStringLiteral("digitado1"));
    // O diálogo não guarda o código: quem o abriu guarda, se o equipamento aceitar.
    QCOMPARE(desfecho.par, QStringLiteral("digitado1|digitado1"));
    // No pair is written, yet the status key is written with "S" by the dialog itself.
    QCOMPARE(leCodigoAtivacao(), QString());
    QCOMPARE(QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).value(QStringLiteral("ATIVACAO/STATUS_MODULO_ATIVO")).toString(),
             QStringLiteral("S"));
}

void TesteDialogoFuncao::moduloNaoAtivoUsaOCodigoPadrao()
{
    // A stored pair with the module marked inactive makes the dialog start in "Não" with the code
    // group hidden.
    gravaCodigoAtivacao(QStringLiteral("guardado1|guardado2"));
    gravaModuloAtivo(false);
    bool codigoVisivel = true;
    const Desfecho desfecho = executaNoModoCodigo([&codigoVisivel](DialogFuncao *dialogo) {
        esperaCarregar(dialogo);
        QVERIFY(dialogo->findChild<QRadioButton *>(QStringLiteral("radioButton_AtivadoNao"))->isChecked());
        codigoVisivel = dialogo->findChild<QGroupBox *>(QStringLiteral("groupBox_codigo"))->isVisible();
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    QVERIFY(!codigoVisivel);
    // Both fields come back as the fixed default code, and the pair stays empty, so the caller has
    // nothing to save.
    QCOMPARE(desfecho.codigo, QStringLiteral("57213864"));
    QCOMPARE(desfecho.confirmacao, QStringLiteral("57213864"));
    QCOMPARE(desfecho.par, QString());
    QCOMPARE(leCodigoAtivacao(), QStringLiteral("guardado1|guardado2"));
    QCOMPARE(leModuloAtivo(), false);
    QVERIFY(statusGuardado());
}

void TesteDialogoFuncao::simDepoisDeNaoVoltaOParGuardado()
{
    gravaCodigoAtivacao(QStringLiteral("guardado1|guardado2"));
    gravaModuloAtivo(false);
    const Desfecho desfecho = executaNoModoCodigo([](DialogFuncao *dialogo) {
        esperaCarregar(dialogo);
        // The scribble checks that switching to "Sim" replaces the field text instead of keeping
        // what was typed.
        campo(dialogo, "lineEdit_Codigo")->setText(QStringLiteral("rabisco"));
        clicaEm(dialogo, QStringLiteral("radioButton_AtivadoSim"));
        // The stored pair is split on "|": "guardado1|guardado2" yields code "guardado1" and
        // confirmation "guardado2".
        QCOMPARE(campo(dialogo, "lineEdit_Codigo")->text(), QStringLiteral("guardado1"));
        QCOMPARE(campo(dialogo, "lineEdit_CodConf")->text(), QStringLiteral("guardado2"));
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    QCOMPARE(desfecho.codigo, QStringLiteral("guardado1"));
    QCOMPARE(desfecho.confirmacao, QStringLiteral("guardado2"));
    // Sending with "Sim" rewrites the stored status as active.
    QCOMPARE(leModuloAtivo(), true);
}

// Depois de "Não", o "Sim" mostra os campos de novo: vale o que foi digitado neles.
void TesteDialogoFuncao::naoDepoisSimUsaODigitado_data()
{
    QTest::addColumn<QString>("guardado");
    // An empty row means nothing is written, so the dialog opens with empty fields.
    QTest::newRow("nada guardado") << "";
    QTest::newRow("par igual ao padrão") << "57213864|57213864";
}

void TesteDialogoFuncao::naoDepoisSimUsaODigitado()
{
    QFETCH(QString, guardado);
    if (!guardado.isEmpty())
        gravaCodigoAtivacao(guardado);
    const Desfecho desfecho = executaNoModoCodigo([&guardado](DialogFuncao *dialogo) {
        // The wait only applies when a pair was stored; with none, the field stays empty and
        // QTRY_VERIFY would time out.
        if (!guardado.isEmpty())
            esperaCarregar(dialogo);
        clicaEm(dialogo, QStringLiteral("radioButton_AtivadoNao"));
        clicaEm(dialogo, QStringLiteral("radioButton_AtivadoSim"));
        // Cleared because "Sim" may have put the stored pair back, and keyClicks would append to
        // it.
        campo(dialogo, "lineEdit_Codigo")->clear();
        campo(dialogo, "lineEdit_CodConf")->clear();
        digitaCodigos(dialogo, QStringLiteral("digitado1"), QStringLiteral("digitado1"));
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    QCOMPARE(desfecho.codigo, QStringLiteral("digitado1"));
    QCOMPARE(desfecho.par, QStringLiteral("digitado1|digitado1"));
    QVERIFY(leModuloAtivo());
}

// Um par guardado sem resposta guardada (logo depois da ativação) começa em "Sim", com o par.
void TesteDialogoFuncao::parGuardadoComecaEmSim()
{
    // Only the pair is written, no status, which is the state right after activation.
    gravaCodigoAtivacao(QStringLiteral("guardado1|guardado1"));
    const Desfecho desfecho = executaNoModoCodigo([](DialogFuncao *dialogo) {
        esperaCarregar(dialogo);
        QVERIFY(dialogo->findChild<QRadioButton *>(QStringLiteral("radioButton_AtivadoSim"))->isChecked());
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    QCOMPARE(desfecho.codigo, QStringLiteral("guardado1"));
}

// "|" sozinho não é um par: a próxima abertura fica com o formulário vazio.
void TesteDialogoFuncao::camposVaziosGuardamSoABarra()
{
    // Sending empty fields gives the pair "|", which is then stored as the caller would store it.
    gravaCodigoAtivacao(executaNoModoCodigo([](DialogFuncao *dialogo) {
                            clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
                        }).par);
    QCOMPARE(leCodigoAtivacao(), QStringLiteral("|"));

    QString codigo;
    QString confirmacao;
    // leParDeCodigos refuses the lone bar even though leCodigoAtivacao returns it raw.
    QVERIFY(!leParDeCodigos(&codigo, &confirmacao));
}

void TesteDialogoFuncao::cancelarNaoGuardaNada()
{
    const Desfecho desfecho = executaNoModoCodigo([](DialogFuncao *dialogo) {
        digitaCodigos(dialogo, QStringLiteral("digitado1"), QStringLiteral("digitado1"));
        // The unnamed "pushButton" is the one that rejects the dialog, as the Rejected result
        // below shows.
        clicaEm(dialogo, QStringLiteral("pushButton"));
    });
    QCOMPARE(desfecho.resultado, int(QDialog::Rejected));
    QCOMPARE(leCodigoAtivacao(), QString());
    // Unlike sending, cancelling leaves even the status key absent.
    QVERIFY(!statusGuardado());

    const Desfecho comEsc = executaNoModoCodigo([](DialogFuncao *dialogo) { QTest::keyClick(dialogo, Qt::Key_Escape); });
    QCOMPARE(comEsc.resultado, int(QDialog::Rejected));
    QVERIFY(!statusGuardado());
}

// In binding mode with "Não", the signature group hides, and assinaturaInformada() is empty while
// the text box keeps its preset text.
void TesteDialogoFuncao::vinculacaoComNaoNaoTemAssinatura()
{
    DialogFuncao dialogo;
    dialogo.defineModoVinculacao();
    dialogo.defineAssinatura(QStringLiteral("assinatura"));
    quandoAparecer<DialogFuncao>([](DialogFuncao *aberto) {
        clicaEm(aberto, QStringLiteral("radioButton_nao"));
        QVERIFY(!aberto->findChild<QGroupBox *>(QStringLiteral("groupBox_Assinatura"))->isVisible());
        clicaEm(aberto, QStringLiteral("pushButton_Enviar"));
    });
    QCOMPARE(dialogo.exec(), int(QDialog::Accepted));
    QCOMPARE(dialogo.findChild<QTextEdit *>(QStringLiteral("textEdit_Assinatura"))->toPlainText(), QStringLiteral("assinatura"));
    QCOMPARE(dialogo.assinaturaInformada(), QString());
    QCOMPARE(dialogo.width(), 500);
}
