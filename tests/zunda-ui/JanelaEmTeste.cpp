/*
 * Drives the real main window as a user would, finding widgets by object name and clicking or
 * typing through QTest. The constructor needs a fixed order: configuration, log, cleared library,
 * ini preparation, then the windows, because the screens read the ini when they are built.
 * consulta pairs a QSignalSpy on the view's executa signal with esperaFim, which waits for the
 * window to be enabled again.
 */
#include "JanelaEmTeste.h"

#include "ListaInWindow.h"
#include "mainWindow2.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QtTest>

// configuracao can use dir.path() here because dir is declared before it and so already exists.
JanelaEmTeste::JanelaEmTeste(const std::function<void(Configuracao &)> &preparaIni)
    : configuracao(PerfilDeExecucao::zunda(dir.path()))
{
    log.registro().registraConfiguracao(&configuracao);
    biblioteca.limpa();
    if (preparaIni)
        preparaIni(configuracao);
    m_janelas = std::make_unique<JanelasDoZunda>(dir.path());
    QVERIFY(m_janelas->exposta());
}

void JanelaEmTeste::clica(const QString &botao)
{
    QTest::mouseClick(widget(botao), Qt::LeftButton);
}

void JanelaEmTeste::digita(const QString &campo, const QString &texto)
{
    QWidget *edicao = widget(campo);
    if (auto *linha = qobject_cast<QLineEdit *>(edicao)) {
        linha->clear();
        QTest::keyClicks(linha, texto);
    } else {
        // Any widget that is not a QLineEdit is taken to be a QPlainTextEdit and gets its text set
        // directly, with no typing.
        qobject_cast<QPlainTextEdit *>(edicao)->setPlainText(texto);
    }
}

void JanelaEmTeste::digitaCodigoDaAtivacao(const QString &codigo)
{
    digita(QStringLiteral("lineEdit_codigo"), codigo);
    digita(QStringLiteral("lineEdit_confCodigo"), codigo);
}

void JanelaEmTeste::escolhe(const QString &lista, int indice)
{
    widget<QComboBox>(lista)->setCurrentIndex(indice);
}

IC_param JanelaEmTeste::esperaFim(QSignalSpy &pedidos)
{
    // If no executa signal was emitted, the click started no query, so there is nothing to wait
    // for and an empty IC_param is returned.
    if (pedidos.isEmpty())
        return IC_param();
    // The lambda gives QTRY_VERIFY's early return a void function to leave. A timeout is then
    // recorded as a failure, and the first request is still returned.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(janela()->isEnabled(), 60000); }();
    return pedidos.first().first().value<IC_param>();
}

QString JanelaEmTeste::arquivo(const QString &caminhoRelativo) const
{
    QFile arquivo(dir.filePath(caminhoRelativo));
    // The "(ausente)" marker lets a comparison show that the file is missing or unreadable.
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("(ausente)");
    return QString::fromUtf8(arquivo.readAll());
}

QStringList JanelaEmTeste::caixasNovas()
{
    const QStringList novas = tela.caixas;
    tela.caixas.clear();
    return novas;
}

void limpaEstadoDaTela()
{
    QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).clear();
}

void quandoAparecer(const QMetaObject &tipo, const std::function<void(QDialog *)> &acao)
{
    auto *espera = new QTimer;
    auto *prazo = new QElapsedTimer;
    prazo->start();
    // The timer keeps firing inside the opener's nested exec() loop, checking every 5 ms until a
    // matching modal shows or 30000 ms pass.
    QObject::connect(espera, &QTimer::timeout, [espera, prazo, &tipo, acao] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool apareceu = modal && modal->isVisible() && modal->metaObject()->inherits(&tipo);
        if (!apareceu && prazo->elapsed() < 30000)
            return;
        espera->stop();
        // deleteLater, because the timer is inside its own slot. The action runs only if the
        // dialog actually appeared.
        espera->deleteLater();
        delete prazo;
        if (apareceu)
            acao(static_cast<QDialog *>(modal));
    });
    espera->start(5);
}

void clicaEm(QWidget *janela, const QString &botao)
{
    QWidget *widget = janela->findChild<QWidget *>(botao);
    if (!widget)
        qFatal("botão ausente: %s", qUtf8Printable(botao));
    QTest::mouseClick(widget, Qt::LeftButton);
}
