#include "TesteAparencia.h"

#include "DialogFuncao.h"
#include "DialogVenda.h"
#include "JanelaEmTeste.h"
#include "ListaInWindow.h"
#include "TraducaoDoQt.h"
#include "dialogProgress.h"
#include "mainWindow2.h"

#include <QComboBox>
#include <QDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <functional>

namespace {

bool ehWidgetDoFormulario(const QWidget *widget)
{
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Widgets visíveis do formulário fora do pai, menores que o mínimo do conteúdo ou sobre um irmão.
QStringList problemasDeLayout(QWidget *raiz)
{
    QStringList problemas;
    QList<QWidget *> visiveis;
    for (QWidget *widget : raiz->findChildren<QWidget *>()) {
        if (ehWidgetDoFormulario(widget) && widget->isVisibleTo(raiz))
            visiveis << widget;
    }
    for (QWidget *widget : qAsConst(visiveis)) {
        const QString nome = widget->objectName();
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            problemas << nome + QStringLiteral(" sai do pai");
        // Os botões de aba têm a caixa dada pela folha de estilo (min-width, min-height).
        const QSize minimo = qobject_cast<QToolButton *>(widget) ? widget->minimumSize() : widget->minimumSizeHint();
        if (minimo.isValid() && (widget->width() < minimo.width() || widget->height() < minimo.height()))
            problemas << QStringLiteral("%1 espremido (%2x%3 < %4x%5)")
                             .arg(nome).arg(widget->width()).arg(widget->height()).arg(minimo.width()).arg(minimo.height());
        for (QWidget *outro : qAsConst(visiveis)) {
            if (outro != widget && outro->parentWidget() == widget->parentWidget() && nome < outro->objectName()
                && widget->geometry().intersects(outro->geometry()))
                problemas << nome + QStringLiteral(" sobre ") + outro->objectName();
        }
    }
    return problemas;
}

void captura(QWidget *widget, const QString &nome)
{
    const QString diretorio = qEnvironmentVariable("ZUNDA_CAPTURAS");
    if (!diretorio.isEmpty())
        widget->grab().save(QDir(diretorio).filePath(nome + QStringLiteral(".png")));
}

// Executa o diálogo e o examina quando aparece; devolve os problemas encontrados.
QStringList examinaDialogo(QDialog &dialogo, const QString &nome)
{
    // Toda janela tem um título de verdade, não o do formulário em branco.
    QStringList problemas;
    if (dialogo.windowTitle().isEmpty() || dialogo.windowTitle() == QLatin1String("Dialog"))
        problemas << QStringLiteral("sem título");
    QTimer::singleShot(0, &dialogo, [&] {
        problemas += QTest::qWaitForWindowExposed(&dialogo) ? problemasDeLayout(&dialogo)
                                                            : QStringList{QStringLiteral("não apareceu")};
        captura(&dialogo, nome);
        dialogo.reject();
    });
    dialogo.exec();
    return problemas;
}

} // namespace

void TesteAparencia::init()
{
    limpaEstadoDaTela();
}

void TesteAparencia::paginas_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("altura");
    QTest::addColumn<QString>("preparo");

    const char *nomes[] = {"ativacao", "vinculacao", "troca", "funcoes", "rede"};
    for (int altura : {702, 627}) {
        for (int pagina = 0; pagina < 5; ++pagina)
            QTest::addRow("%s-%d", nomes[pagina], altura) << pagina << altura << QString();
    }
    for (const char *preparo : {"cabo-completo", "wifi-completo", "gprs1"})
        QTest::addRow("rede-%s", preparo) << 4 << 702 << QString::fromLatin1(preparo);
}

void TesteAparencia::paginas()
{
    QFETCH(int, pagina);
    QFETCH(int, altura);
    QFETCH(QString, preparo);

    JanelaEmTeste janela;
    janela.janela()->resize(510, altura);
    janela.janela()->selecionaAba(pagina);
    if (!preparo.isEmpty()) {
        janela.escolhe(QStringLiteral("comboBox_estado"), 9); // 23 - CE: as três interfaces
        janela.escolhe(QStringLiteral("comboBox_cabo_tipoLAN"), 1);
        janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 1);
        janela.escolhe(QStringLiteral("comboBox_wifi_tipoLAN"), 1);
        janela.escolhe(QStringLiteral("comboBox_wifi_Proxy_Tipo"), 1);
        if (preparo == QLatin1String("wifi-completo"))
            janela.clica(QStringLiteral("pushButton_Wifi"));
        if (preparo == QLatin1String("gprs1"))
            janela.clica(QStringLiteral("pushButton_GPRS1"));
    }
    // Os estilos entram logo depois da construção: a página é examinada como o usuário a vê.
    QTRY_VERIFY(!janela.janela()->styleSheet().isEmpty());
    QCoreApplication::processEvents();

    QCOMPARE(janela.janela()->width(), 510);
    QCOMPARE(janela.janela()->height(), altura);
    const QStringList problemas = problemasDeLayout(janela.janela());
    captura(janela.janela(), QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
}

// Com a tradução instalada, os botões e diálogos do próprio Qt falam português.
void TesteAparencia::dialogosDoQtEmPortugues()
{
    QTranslator *traducao = TraducaoDoQt::instala(qApp);
    QVERIFY(traducao);
    const auto remove = qScopeGuard([traducao] {
        QCoreApplication::removeTranslator(traducao);
        delete traducao;
    });
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "&Save") != QLatin1String("&Save"));
}

void TesteAparencia::dialogos()
{
    JanelaEmTeste janela;
    {
        DialogFuncao codigo;
        codigo.defineModoCodigo();
        const QStringList problemas = examinaDialogo(codigo, QStringLiteral("dialogo-codigo"));
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
    }
    {
        DialogFuncao vinculacao;
        vinculacao.defineModoVinculacao();
        vinculacao.defineAssinatura(QString(344, QLatin1Char('A')));
        const QStringList problemas = examinaDialogo(vinculacao, QStringLiteral("dialogo-vinculacao"));
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
    }
    {
        DialogVenda venda;
        const QStringList problemas = examinaDialogo(venda, QStringLiteral("dialogo-venda"));
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
    }
    {
        ListaInWindow lista;
        lista.limpa(2);
        lista.defineCabecalho(QStringLiteral("Nome"), 0);
        lista.defineCabecalho(QStringLiteral("Valor"), 1);
        lista.adicionaLinha({QStringLiteral("Numero da sessão"), QStringLiteral("123456")});
        lista.adicionaLinha({QStringLiteral("Versão do Software Básico"), QStringLiteral("01.05.00")});
        QCOMPARE(lista.windowTitle(), QStringLiteral("Resultado"));
        lista.show();
        lista.ajustaTamanho();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const QStringList problemas = problemasDeLayout(&lista);
        captura(&lista, QStringLiteral("lista"));
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
    }
    {
        dialogProgress progresso;
        progresso.defineFaixa(0, 10);
        progresso.defineValor(4);
        const QStringList problemas = examinaDialogo(progresso, QStringLiteral("dialogo-progresso"));
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
    }
}
