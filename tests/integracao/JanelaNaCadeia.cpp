#include "JanelaNaCadeia.h"

#include "ListaInWindow.h"
#include "LogDeTeste.h"
#include "mainWindow2.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

JanelaNaCadeia::JanelaNaCadeia(LogDeTeste &log)
    : configuracao(PerfilDeExecucao::zunda(dir.path()))
    , m_diretorioAnterior(QDir::currentPath())
{
    if (!qEnvironmentVariable("ZUNDA_NTP").startsWith(QLatin1String("127.0.0.1:"))
        || !qEnvironmentVariable("ZUNDA_SEFAZ_URL").startsWith(QLatin1String("https://127.0.0.1:")))
        qFatal("as sondas da janela precisam de endereços em 127.0.0.1");
    log.registro().registraConfiguracao(&configuracao);
    // Os arquivos das funções e do diálogo de venda vão para o diretório atual.
    QDir::setCurrent(dir.path());
    m_janela = std::make_unique<mainWindow2>();
    janelaPrincipal = m_janela.get();
    m_lista = std::make_unique<ListaInWindow>();
    listaDeResultados = m_lista.get();
    m_janela->show();
    if (!QTest::qWaitForWindowExposed(m_janela.get()))
        qWarning("janela principal não apareceu");
}

JanelaNaCadeia::~JanelaNaCadeia()
{
    // Uma consulta em curso termina antes: o controlador ainda escreveria no log e no ini.
    if (!QTest::qWaitFor([this] { return m_janela->isEnabled(); }, 20000))
        qWarning("consulta sem fim ao fechar a janela");
    listaDeResultados = nullptr;
    janelaPrincipal = nullptr;
    m_lista.reset();
    m_janela.reset();
    QDir::setCurrent(m_diretorioAnterior);
}

QWidget *JanelaNaCadeia::janela() const
{
    return m_janela.get();
}

void JanelaNaCadeia::clica(const QString &botao)
{
    QTest::mouseClick(widget(botao), Qt::LeftButton);
}

void JanelaNaCadeia::digita(const QString &campo, const QString &texto)
{
    QWidget *edicao = widget(campo);
    if (auto *linha = qobject_cast<QLineEdit *>(edicao)) {
        linha->clear();
        QTest::keyClicks(linha, texto);
    } else {
        qobject_cast<QPlainTextEdit *>(edicao)->setPlainText(texto);
    }
}

void JanelaNaCadeia::escolhe(const QString &lista, int indice)
{
    widget<QComboBox>(lista)->setCurrentIndex(indice);
}

bool JanelaNaCadeia::esperaFim(const QSignalSpy &pedidos)
{
    return !pedidos.isEmpty() && QTest::qWaitFor([this] { return m_janela->isEnabled(); }, 20000);
}

QString JanelaNaCadeia::arquivo(const QString &caminhoRelativo) const
{
    QFile arquivo(dir.filePath(caminhoRelativo));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("(ausente)");
    return QString::fromUtf8(arquivo.readAll());
}

QStringList JanelaNaCadeia::caixasNovas()
{
    const QStringList novas = tela.caixas;
    tela.caixas.clear();
    return novas;
}

QStringList JanelaNaCadeia::linhaDaLista(int linha) const
{
    auto *tabela = m_lista->findChild<QTableWidget *>(QStringLiteral("tableWidget_lista"));
    QStringList celulas;
    for (int coluna = 0; coluna < tabela->columnCount(); ++coluna) {
        const QTableWidgetItem *item = linha < 0 ? tabela->horizontalHeaderItem(coluna) : tabela->item(linha, coluna);
        celulas << (item ? item->text() : QString());
    }
    return celulas;
}

int JanelaNaCadeia::linhasDaLista() const
{
    return m_lista->findChild<QTableWidget *>(QStringLiteral("tableWidget_lista"))->rowCount();
}
