/*
 * Creates the main window and the results list the way the program does, pointing the global
 * pointers at them, and runs them inside a given working directory. The previous directory is
 * restored on destruction.
 */
#include "JanelasDoZunda.h"

#include "ListaInWindow.h"
#include "mainWindow2.h"

#include <QDir>
#include <QTest>

JanelasDoZunda::JanelasDoZunda(const QString &diretorioAtual)
    : m_diretorioAnterior(QDir::currentPath())
{
    if (!qEnvironmentVariable("ZUNDA_NTP").startsWith(QLatin1String("127.0.0.1:"))
        || !qEnvironmentVariable("ZUNDA_SEFAZ_URL").startsWith(QLatin1String("https://127.0.0.1:")))
        qFatal("as sondas da janela precisam de endereços em 127.0.0.1");
    QDir::setCurrent(diretorioAtual);
    m_janela = std::make_unique<mainWindow2>();
    janelaPrincipal = m_janela.get();
    m_lista = std::make_unique<ListaInWindow>();
    listaDeResultados = m_lista.get();
    m_janela->show();
    m_exposta = QTest::qWaitForWindowExposed(m_janela.get());
}

JanelasDoZunda::~JanelasDoZunda()
{
    // A running query keeps the window disabled. Waiting up to 60 s lets it finish before anything
    // is torn down.
    if (!QTest::qWaitFor([this] { return m_janela->isEnabled(); }, 60000))
        qWarning("consulta sem fim ao fechar a janela");
    // The globals are cleared before the objects are freed, so nothing can reach a destroyed
    // window through them.
    listaDeResultados = nullptr;
    janelaPrincipal = nullptr;
    m_lista.reset();
    m_janela.reset();
    QDir::setCurrent(m_diretorioAnterior);
}
