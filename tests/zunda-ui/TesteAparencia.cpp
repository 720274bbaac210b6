#include "TesteAparencia.h"

#include "DialogFuncao.h"
#include "DialogVenda.h"
#include "JanelaEmTeste.h"
#include "ListaInWindow.h"
#include "PosicaoNaTela.h"
#include "TraducaoDoQt.h"
#include "dialogProgress.h"
#include "mainWindow2.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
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

// O tom mais escuro (0 preto, 255 branco) do que o widget mostra: o do texto, num campo de fundo claro.
int tomMaisEscuro(QWidget *widget)
{
    const QImage imagem = widget->grab().toImage();
    int escuro = 255;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x)
            escuro = qMin(escuro, qGray(imagem.pixel(x, y)));
    }
    return escuro;
}

// Uma janela com os estilos já aplicados, como o usuário a vê.
void esperaEstilos(JanelaEmTeste &janela)
{
    QTRY_VERIFY(!janela.janela()->styleSheet().isEmpty());
    QCoreApplication::processEvents();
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

// O texto de exemplo de um campo vazio ("10000" na porta do proxy) sai mais claro que o digitado, que
// não pode ser confundido com ele. A borda do campo fica fora da conta.
void TesteAparencia::exemplosNaCorDeExemplo()
{
    JanelaEmTeste janela;
    janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 1);
    esperaEstilos(janela);
    for (const char *nome : {"lineEdit_cabo_Proxy_Porta", "lineEdit_cabo_Proxy_Usuario", "lineEdit_cabo_Proxy_Senha"}) {
        auto *campo = janela.widget<QLineEdit>(QLatin1String(nome));
        QVERIFY2(!campo->placeholderText().isEmpty(), nome);
        campo->setStyleSheet(QStringLiteral("border: none;"));
        campo->clear();
        const int exemplo = tomMaisEscuro(campo);
        campo->setText(QStringLiteral("8888"));
        const int digitado = tomMaisEscuro(campo);
        QVERIFY2(digitado < 60, qPrintable(QStringLiteral("%1: digitado %2").arg(QLatin1String(nome)).arg(digitado)));
        QVERIFY2(exemplo > digitado + 50,
                 qPrintable(QStringLiteral("%1: exemplo %2, digitado %3").arg(QLatin1String(nome)).arg(exemplo).arg(digitado)));
    }
    janela.escolhe(QStringLiteral("comboBox_estado"), 9);
    janela.widget<QCheckBox>(QStringLiteral("checkBox_wifiAtivo"))->setChecked(true);
    janela.escolhe(QStringLiteral("comboBox_wifiPrioridade"), 1);
    janela.escolhe(QStringLiteral("comboBox_gprs1Prioridade"), 2);
    janela.clica(QStringLiteral("pushButton_Wifi"));
    janela.escolhe(QStringLiteral("comboBox_wifi_Proxy_Tipo"), 1);
    QCoreApplication::processEvents();
    captura(janela.janela(), QStringLiteral("rede-wifi-exemplos"));
}

// Sob o mouse, um botão de página não fica com a cor do botão da página aberta.
void TesteAparencia::abaSobOMouseNaoPareceEscolhida()
{
    JanelaEmTeste janela;
    esperaEstilos(janela);
    auto corDoMeio = [](QWidget *botao) {
        const QImage imagem = botao->grab().toImage();
        return imagem.pixelColor(imagem.width() / 2, imagem.height() - 4);
    };
    auto *escolhida = janela.widget<QToolButton>(QStringLiteral("toolButton_Rede"));
    auto *outra = janela.widget<QToolButton>(QStringLiteral("toolButton_Ativacao"));
    QVERIFY(escolhida->isChecked() && !outra->isChecked());
    const QColor corDaEscolhida = corDoMeio(escolhida);
    const QColor corParada = corDoMeio(outra);
    outra->setAttribute(Qt::WA_UnderMouse, true);
    const QColor corSobOMouse = corDoMeio(outra);
    outra->setAttribute(Qt::WA_UnderMouse, false);
    QVERIFY2(corSobOMouse != corParada, qPrintable(corSobOMouse.name()));
    QVERIFY2(corSobOMouse != corDaEscolhida, qPrintable(corSobOMouse.name()));
}

namespace {

// O desenho de cada item da lista aberta, na largura que ela tem, da margem esquerda até quase a direita.
QVector<QImage> itensDesenhados(QAbstractItemView *itens, int largura)
{
    QVector<QImage> imagens;
    for (int linha = 0; linha < itens->model()->rowCount(); ++linha) {
        const QModelIndex indice = itens->model()->index(linha, 0);
        itens->scrollTo(indice);
        const QRect item = itens->visualRect(indice);
        imagens << itens->viewport()->grab(QRect(item.topLeft(), QSize(largura, item.height()))).toImage();
    }
    return imagens;
}

} // namespace

// Aberta, cada lista da janela mostra cada item inteiro ("2 - Codigo Ativação de Emergência" sem "…"):
// o desenho de cada item não muda quando a lista aberta ganha mais largura.
void TesteAparencia::listasMostramOTextoInteiro()
{
    JanelaEmTeste janela;
    janela.janela()->resize(510, 702);
    janela.escolhe(QStringLiteral("comboBox_estado"), 9);
    esperaEstilos(janela);
    QStringList cortadas;
    for (int pagina = 0; pagina < 5; ++pagina) {
        janela.janela()->selecionaAba(pagina);
        for (QComboBox *lista : janela.janela()->findChildren<QComboBox *>()) {
            if (!lista->isVisible())
                continue;
            lista->showPopup();
            QAbstractItemView *itens = lista->view();
            QVERIFY(QTest::qWaitForWindowExposed(itens->window()));
            if (lista == janela.widget<QComboBox>(QStringLiteral("comboBox_tipoCodigo")))
                captura(itens->window(), QStringLiteral("tipo-do-codigo"));
            const int largura = itens->viewport()->width() - 2;
            const QVector<QImage> naLarguraDada = itensDesenhados(itens, largura);
            itens->window()->resize(itens->window()->width() + 400, itens->window()->height());
            QCoreApplication::processEvents();
            if (itensDesenhados(itens, largura) != naLarguraDada)
                cortadas << lista->objectName();
            lista->hidePopup();
        }
    }
    QVERIFY2(cortadas.isEmpty(), qPrintable(cortadas.join(QStringLiteral(", "))));
}

// Aberta perto da borda direita e crescida por uma tabela larga (o estado operacional do MF-e traz as
// redes em XML), a janela de resultados fica inteira na tela, com "Fechar" à vista.
void TesteAparencia::listaDeResultadosCabeNaTela()
{
    ListaInWindow lista;
    lista.limpa(2);
    lista.defineCabecalho(QStringLiteral("Nome"), 0);
    lista.defineCabecalho(QStringLiteral("Valor"), 1);
    for (int linha = 0; linha < 60; ++linha)
        lista.adicionaLinha({QStringLiteral("Rede %1").arg(linha), QString(300, QLatin1Char('x'))});
    const QRect livre = lista.screen()->availableGeometry();
    lista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista));
    lista.move(livre.right() - 150, livre.top() + 40);
    lista.ajustaTamanho();
    QVERIFY2(livre.contains(lista.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(lista.x()).arg(lista.y()).arg(lista.width()).arg(lista.height())));
    auto *fechar = lista.findChild<QPushButton *>(QStringLiteral("pushButton_Fechar"));
    const QRect botao(fechar->mapToGlobal(QPoint(0, 0)), fechar->size());
    QVERIFY(livre.contains(botao));
    QVERIFY(lista.rect().contains(QRect(fechar->mapTo(&lista, QPoint(0, 0)), fechar->size())));
    QVERIFY(fechar->width() >= fechar->minimumSizeHint().width());
}

// O diálogo de arquivo e a prévia do extrato, maiores que a janela encostada na borda: centrados
// sobre ela, ficam inteiros na tela, sem x negativo.
void TesteAparencia::janelaGrandeSobreJanelaPequenaCabeNaTela()
{
    QWidget mae;
    mae.resize(200, 150);
    mae.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mae));
    const QRect livre = mae.screen()->availableGeometry();
    mae.move(livre.topLeft());
    QDialog dialogo;
    dialogo.resize(700, 500);
    PosicaoNaTela::centraSobre(&dialogo, &mae);
    QVERIFY2(livre.contains(dialogo.geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(dialogo.x()).arg(dialogo.y()).arg(dialogo.width()).arg(dialogo.height())));
}
