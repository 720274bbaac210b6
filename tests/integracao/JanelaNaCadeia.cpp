#include "JanelaNaCadeia.h"

#include "JanelaEmTeste.h"

#include "ListaInWindow.h"
#include "LogDeTeste.h"
#include "mainWindow2.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <utility>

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
    clicaEm(janela(), botao);
}

void JanelaNaCadeia::digita(const QString &campoDeLinha, const QString &texto)
{
    auto *linha = widget<QLineEdit>(campoDeLinha);
    linha->clear();
    QTest::keyClicks(linha, texto);
}

bool JanelaNaCadeia::esperaFim(const QSignalSpy &pedidos)
{
    return !pedidos.isEmpty() && QTest::qWaitFor([this] { return m_janela->isEnabled(); }, 20000);
}

QString JanelaNaCadeia::arquivo(const QString &caminhoRelativo) const
{
    QFile arquivo(dir.filePath(caminhoRelativo));
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QStringLiteral("(ausente)");
}

QStringList JanelaNaCadeia::caixasNovas()
{
    return std::exchange(tela.caixas, {});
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
