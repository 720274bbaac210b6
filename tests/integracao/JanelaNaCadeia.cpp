/*
 * Drives the real main window and result list in integration tests. The constructor builds a
 * configuration in a temporary directory, registers it with the test log and opens the windows.
 * The helpers click, type, wait for the window to be enabled again, and read files, recorded boxes
 * and table cells.
 */
#include "JanelaNaCadeia.h"

#include "JanelaEmTeste.h"

#include "ListaInWindow.h"
#include "LogDeTeste.h"
#include "mainWindow2.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <utility>

JanelaNaCadeia::JanelaNaCadeia(LogDeTeste &log)
    : configuracao(PerfilDeExecucao::zunda(dir.path()))
{
    log.registro().registraConfiguracao(&configuracao);
    // Os arquivos das funções e do diálogo de venda vão para o diretório atual.
    m_janelas = std::make_unique<JanelasDoZunda>(dir.path());
    if (!m_janelas->exposta())
        qWarning("janela principal não apareceu");
}

QWidget *JanelaNaCadeia::janela() const
{
    return m_janelas->janela();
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

// With no captured request it returns false at once; otherwise it waits up to 60 s for the window
// to be enabled again.
bool JanelaNaCadeia::esperaFim(const QSignalSpy &pedidos)
{
    return !pedidos.isEmpty() && QTest::qWaitFor([this] { return janela()->isEnabled(); }, 60000);
}

QString JanelaNaCadeia::arquivo(const QString &caminhoRelativo) const
{
    QFile arquivo(dir.filePath(caminhoRelativo));
    // A file that cannot be opened reads as the text "(ausente)", so a comparison fails with a
    // visible value.
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QStringLiteral("(ausente)");
}

QStringList JanelaNaCadeia::caixasNovas()
{
    // exchange returns the recorded boxes and empties the list, so each call sees only the new
    // ones.
    return std::exchange(tela.caixas, {});
}

QStringList JanelaNaCadeia::linhaDaLista(int linha) const
{
    auto *tabela = lista()->findChild<QTableWidget *>(QStringLiteral("tableWidget_lista"));
    QStringList celulas;
    for (int coluna = 0; coluna < tabela->columnCount(); ++coluna) {
        // Row -1 reads the header items, and a missing item becomes an empty cell.
        const QTableWidgetItem *item = linha < 0 ? tabela->horizontalHeaderItem(coluna) : tabela->item(linha, coluna);
        celulas << (item ? item->text() : QString());
    }
    return celulas;
}

int JanelaNaCadeia::linhasDaLista() const
{
    return lista()->findChild<QTableWidget *>(QStringLiteral("tableWidget_lista"))->rowCount();
}
