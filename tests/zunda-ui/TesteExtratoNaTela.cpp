#include "TesteExtratoNaTela.h"

#include "DadosDoExtrato.h"
#include "DialogVenda.h"
#include "EstadoDaTela.h"
#include "JanelaEmTeste.h"
#include "LeituraDeCodigos.h"
#include "PreviaDoExtrato.h"
#include "TraducaoDoQt.h"
#include "VendaNaTela.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QTranslator>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QAction>
#include <QtTest>

namespace {

// Vende pelo diálogo com o CF-e dado na resposta e deixa o diálogo aberto.
DialogVenda *vendeCom(JanelaEmTeste &janela, const QByteArray &cfe)
{
    VendaNaTela::abreFuncoes(janela);
    VendaNaTela::vende(janela, VendaNaTela::resposta(cfe, QStringLiteral("CFe") + DadosDoExtrato::chaveDaVenda()));
    janela.caixasNovas();
    return VendaNaTela::dialogoAberto();
}

// O título da prévia que abrir quando o botão for clicado; a prévia é fechada em seguida.
QString tituloDaPreviaAoClicar(QWidget *janela, const QString &botao)
{
    QString titulo;
    quandoAparecer<QPrintPreviewDialog>([&titulo](QPrintPreviewDialog *previa) {
        titulo = previa->windowTitle();
        previa->reject();
    });
    clicaEm(janela, botao);
    return titulo;
}

// A ação da barra da prévia com o texto que o Qt lhe dá (já traduzido, quando há tradução).
QAction *acaoDaPrevia(QPrintPreviewDialog *previa, const char *texto)
{
    const QString procurado = QCoreApplication::translate("QPrintPreviewDialog", texto);
    for (QAction *acao : previa->findChildren<QAction *>()) {
        if (acao->text() == procurado)
            return acao;
    }
    return nullptr;
}

// Widgets do diálogo que herdaram alguma folha de estilo (a deles seria a de uma janela nossa).
QStringList comFolhaDeEstilo(QWidget *dialogo)
{
    QStringList nomes;
    QList<QWidget *> widgets = dialogo->findChildren<QWidget *>();
    widgets << dialogo;
    for (QWidget *widget : qAsConst(widgets)) {
        if (qstrcmp(widget->style()->metaObject()->className(), "QStyleSheetStyle") == 0)
            nomes << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
    }
    return nomes;
}

void capturaSePedido(QWidget *janela, const QString &nome)
{
    const QString capturas = qEnvironmentVariable("ZUNDA_CAPTURAS");
    if (!capturas.isEmpty())
        janela->grab().save(QDir(capturas).filePath(nome + QStringLiteral(".png")));
}

} // namespace

void TesteExtratoNaTela::init()
{
    limpaEstadoDaTela();
}

// A imagem da prévia na tela, como o operador a vê, lida por um leitor independente.
void TesteExtratoNaTela::previaLegivelPeloLeitor()
{
    QString erro;
    std::unique_ptr<QPrintPreviewDialog> previa(PreviaDoExtrato::cria(nullptr, DadosDoExtrato::venda(), &erro));
    QVERIFY2(previa, qPrintable(erro));
    previa->resize(1000, 1300);
    previa->show();
    QVERIFY(QTest::qWaitForWindowExposed(previa.get()));
    // A foto do guia, quando pedida, do tamanho de uma janela comum.
    const QString capturas = qEnvironmentVariable("ZUNDA_CAPTURAS");
    if (!capturas.isEmpty())
        previa->grab().save(QDir(capturas).filePath(QStringLiteral("extrato.png")));
    // Do tamanho de uma tela grande: as barras estreitas do Code 128 passam de dois pixels.
    previa->resize(2600, 3700);
    auto *pagina = previa->findChild<QPrintPreviewWidget *>();
    QVERIFY(pagina);
    pagina->fitToWidth();
    QCOMPARE(previa->windowTitle(), QStringLiteral("Extrato No. 000042"));

    // Na bobina estreita, escolhida na barra da prévia, a chave vai em dois códigos de 22 algarismos.
    const QString chave = DadosDoExtrato::chaveDaVenda();
    const QString qr = QStringLiteral("QR-Code:") + DadosDoExtrato::qrDaVenda();
    const struct
    {
        const char *bobina;
        QStringList codigos;
    } larguras[] = {
        {"bobina80", {QStringLiteral("CODE-128:") + chave, qr}},
        {"bobina58", {QStringLiteral("CODE-128:") + chave.left(22), QStringLiteral("CODE-128:") + chave.mid(22), qr}},
    };
    QTemporaryDir dir;
    for (const auto &largura : larguras) {
        auto *acao = previa->findChild<QAction *>(QLatin1String(largura.bobina));
        QVERIFY(acao);
        acao->trigger();
        QVERIFY(acao->isChecked());
        const QString imagem = dir.filePath(QLatin1String(largura.bobina) + QStringLiteral(".png"));
        QVERIFY(pagina->grab().save(imagem));
        QStringList codigos = LeituraDeCodigos::daImagem(imagem, &erro);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        codigos.sort();
        QCOMPARE(codigos, largura.codigos);
    }
}

void TesteExtratoNaTela::verExtratoDepoisDaVenda()
{
    JanelaEmTeste janela;
    DialogVenda *dialogo = vendeCom(janela, DadosDoExtrato::venda());
    auto *botao = dialogo->findChild<QPushButton *>(QStringLiteral("pushButton_verExtrato"));
    QVERIFY(botao->isEnabled());
    QCOMPARE(tituloDaPreviaAoClicar(dialogo, QStringLiteral("pushButton_verExtrato")),
             QStringLiteral("Extrato No. 000042"));
    QCOMPARE(janela.caixasNovas(), QStringList());

    // Outra abertura do diálogo começa sem CF-e.
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
    janela.clica(QStringLiteral("pushButton_Vender"));
    QVERIFY(!botao->isEnabled());
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}

void TesteExtratoNaTela::cfeRecusadoViraAviso()
{
    JanelaEmTeste janela;
    QByteArray semAssinatura = DadosDoExtrato::venda();
    semAssinatura.replace("<assinaturaQRCODE>", "<outro>").replace("</assinaturaQRCODE>", "</outro>");
    DialogVenda *dialogo = vendeCom(janela, semAssinatura);
    clicaEm(dialogo, QStringLiteral("pushButton_verExtrato"));
    QCOMPARE(janela.caixasNovas(),
             QStringList{"aviso|Extrato do CF-e|O extrato não pode ser mostrado.\n"
                         "Campo obrigatório ausente: infCFe/ide/assinaturaQRCODE"});
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}

void TesteExtratoNaTela::paginaDeFuncoesAbreCFeSalvo()
{
    JanelaEmTeste janela;
    janela.tela.arquivoParaAbrir = QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/cancelamento-008.xml");
    QCOMPARE(tituloDaPreviaAoClicar(janela.janela(), QStringLiteral("pushButton_VerExtrato")),
             QStringLiteral("Extrato No. 000043"));

    janela.tela.arquivoParaAbrir = janela.dir.filePath(QStringLiteral("nao-existe.xml"));
    janela.clica(QStringLiteral("pushButton_VerExtrato"));
    const QStringList caixas = janela.caixasNovas();
    QCOMPARE(caixas.size(), 1);
    QVERIFY2(caixas.first().startsWith(QStringLiteral("aviso|Extrato do CF-e|Não foi possível ler ")), qPrintable(caixas.first()));
}

// A prévia abre legível (na largura da página) e larga o bastante para a barra inteira: as bobinas,
// no fim dela, não vão para o menu do ».
void TesteExtratoNaTela::previaNaLarguraDaPaginaComABarraInteira()
{
    JanelaEmTeste janela;
    QString erro;
    const std::unique_ptr<QPrintPreviewDialog> previa(PreviaDoExtrato::cria(janela.janela(), DadosDoExtrato::venda(), &erro));
    QVERIFY2(previa, qPrintable(erro));
    previa->show();
    QVERIFY(QTest::qWaitForWindowExposed(previa.get()));
    QCOMPARE(previa->findChild<QPrintPreviewWidget *>()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    auto *barra = previa->findChild<QToolBar *>();
    for (const char *bobina : {"bobina80", "bobina58"}) {
        QWidget *botao = barra->widgetForAction(previa->findChild<QAction *>(QLatin1String(bobina)));
        QVERIFY2(botao && botao->isVisible(), bobina);
        QVERIFY2(barra->rect().contains(botao->geometry()), bobina);
    }
}

// Os diálogos de impressão e de página do Qt, abertos pela prévia de uma janela nossa, ficam com o
// estilo do Qt: nenhuma folha de estilo nossa chega a eles.
void TesteExtratoNaTela::dialogosDoQtSemNossoEstilo()
{
    // Em português, como o programa os mostra (a foto vai para o guia).
    QTranslator *traducao = TraducaoDoQt::instala(qApp);
    const auto remove = qScopeGuard([traducao] {
        QCoreApplication::removeTranslator(traducao);
        delete traducao;
    });
    JanelaEmTeste janela;
    DialogVenda mae;
    QVERIFY(!mae.styleSheet().isEmpty());
    QString erro;
    const std::unique_ptr<QPrintPreviewDialog> previa(PreviaDoExtrato::cria(&mae, DadosDoExtrato::venda(), &erro));
    QVERIFY2(previa, qPrintable(erro));
    previa->show();
    QVERIFY(QTest::qWaitForWindowExposed(previa.get()));

    const struct
    {
        const char *acao;
        const QMetaObject *tipo;
        const char *captura;
    } dialogos[] = {
        {"Print", &QPrintDialog::staticMetaObject, "impressao"},
        {"Page setup", &QPageSetupDialog::staticMetaObject, "configuracao-da-pagina"},
    };
    for (const auto &dialogo : dialogos) {
        QAction *acao = acaoDaPrevia(previa.get(), dialogo.acao);
        QVERIFY2(acao, dialogo.acao);
        QStringList estilizados{QStringLiteral("(não apareceu)")};
        quandoAparecer(*dialogo.tipo, [&estilizados, &dialogo](QDialog *aberto) {
            estilizados = comFolhaDeEstilo(aberto);
            capturaSePedido(aberto, QLatin1String(dialogo.captura));
            aberto->reject();
        });
        acao->trigger();
        QVERIFY2(estilizados.isEmpty(), qPrintable(estilizados.join(QStringLiteral(", "))));
    }
}

// Imprimir para arquivo fecha a prévia e diz onde o PDF ficou.
void TesteExtratoNaTela::impressaoEmArquivoDizOnde()
{
    JanelaEmTeste janela;
    DialogVenda *dialogo = vendeCom(janela, DadosDoExtrato::venda());
    const QString pdf = janela.dir.filePath(QStringLiteral("extrato.pdf"));
    quandoAparecer<QPrintPreviewDialog>([pdf](QPrintPreviewDialog *previa) {
        previa->printer()->setOutputFileName(pdf);
        quandoAparecer<QPrintDialog>([](QPrintDialog *impressao) { impressao->accept(); });
        acaoDaPrevia(previa, "Print")->trigger();
    });
    clicaEm(dialogo, QStringLiteral("pushButton_verExtrato"));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Extrato do CF-e|Extrato gravado em " + pdf + '.'});
    QVERIFY(QFileInfo(pdf).size() > 0);
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}
