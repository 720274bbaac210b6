/*
 * Shows results in one table and saves them as tab-separated text. Callers use it in order: limpa
 * sets the column count and drops every row, defineCabecalho names columns, adicionaLinha or
 * adicionaTexto append rows, and ajustaTamanho fits the window to the content and to the screen.
 * Saving builds the text from whatever the table holds at that moment. It proposes a name from the
 * window title and the current time, and remembers the folder chosen for the next proposal.
 */
#include "ListaInWindow.h"

#include "Estilos.h"
#include "GravacaoNoDestino.h"
#include "ITelaDaInterface.h"
#include "Loga.h"
#include "PosicaoNaTela.h"
#include "ui_ListaInWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Starts null and stays so until the hidden window is created and assigned here.
ListaInWindow *listaDeResultados = nullptr;

ListaInWindow::ListaInWindow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ListaInWindow)
{
    ui->setupUi(this);
    setStyleSheet(ESTILO_PAGINAS);
}

ListaInWindow::~ListaInWindow()
{
    delete ui;
}

void ListaInWindow::limpa(int colunas)
{
    // QTableWidget::clear also removes the header items, so defineCabecalho must be called again
    // after each limpa.
    ui->tableWidget_lista->clear();
    ui->tableWidget_lista->setColumnCount(colunas);
    ui->tableWidget_lista->setRowCount(0);
}

int ListaInWindow::novaLinha()
{
    // The row goes at the end, so with 3 rows the new index is 3.
    const int linha = ui->tableWidget_lista->rowCount();
    ui->tableWidget_lista->insertRow(linha);
    return linha;
}

void ListaInWindow::adicionaLinha(const QStringList &celulas)
{
    const int linha = novaLinha();
    // Cells beyond the column count are dropped and missing ones leave empty cells: 4 cells in 3
    // columns keep the first 3.
    const int quantas = qMin(celulas.size(), ui->tableWidget_lista->columnCount());
    for (int coluna = 0; coluna < quantas; ++coluna)
        ui->tableWidget_lista->setItem(linha, coluna, new QTableWidgetItem(celulas.at(coluna)));
}

void ListaInWindow::adicionaTexto(const QString &texto)
{
    const int linha = novaLinha();
    // The text goes in the last column; with 0 columns ultima is -1 and the new row stays empty.
    const int ultima = ui->tableWidget_lista->columnCount() - 1;
    if (ultima >= 0)
        ui->tableWidget_lista->setItem(linha, ultima, new QTableWidgetItem(texto));
}

void ListaInWindow::defineCabecalho(const QString &texto, int coluna)
{
    ui->tableWidget_lista->setHorizontalHeaderItem(coluna, new QTableWidgetItem(texto));
    ui->tableWidget_lista->setStyleSheet(ESTILO_CABECALHO_TABELA);
    ui->tableWidget_lista->horizontalHeader()->setResizeContentsPrecision(1000);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

void ListaInWindow::ajustaTamanho()
{
    // The table is shown again before adjustSize because a hidden child is left out of the
    // layout's size hint.
    ui->tableWidget_lista->hide();
    ui->tableWidget_lista->resizeColumnsToContents();
    ui->tableWidget_lista->ajustaLinhasAoConteudo();
    ui->tableWidget_lista->show();
    adjustSize();
    // Folga para a barra de rolagem vertical não cobrir a última coluna.
    resize(width() + 18, height());
    // Crescida para a tabela nova, a janela não pode passar da borda da tela: "Fechar", à direita,
    // ficaria cortado.
    PosicaoNaTela::cabeNaTela(this);
}

QString ListaInWindow::nomeProposto() const
{
    // A title such as "Lista de Sondas" becomes "Lista_de_Sondas_" followed by the yyMMdd_HHmmss
    // stamp and ".txt".
    const QString nome = windowTitle().replace(QLatin1Char(' '), QLatin1Char('_'))
                         + QDateTime::currentDateTime().toString(QStringLiteral("_yyMMdd_HHmmss")) + QStringLiteral(".txt");
    // Before any save the bare name is proposed; after one, the name is joined to that save's
    // folder.
    return m_ultimoDiretorio.isEmpty() ? nome : QDir(m_ultimoDiretorio).filePath(nome);
}

// Cabeçalhos e células terminam com tabulação; a primeira célula de cada linha ganha ":" antes dela.
QString ListaInWindow::textoDaTabela() const
{
    QString texto;
    const QTableWidget *tabela = ui->tableWidget_lista;
    for (int coluna = 0; coluna < tabela->columnCount(); ++coluna) {
        const QTableWidgetItem *cabecalho = tabela->horizontalHeaderItem(coluna);
        texto += (cabecalho ? cabecalho->text() : QString()) + QLatin1Char('\t');
    }
    texto += QLatin1Char('\n');
    // For headers A and B and one row x, y, the text is "A\tB\t\nx:\ty\t\n". Missing items give
    // empty fields, so each line keeps one tab per column.
    for (int linha = 0; linha < tabela->rowCount(); ++linha) {
        for (int coluna = 0; coluna < tabela->columnCount(); ++coluna) {
            const QTableWidgetItem *celula = tabela->item(linha, coluna);
            texto += (celula ? celula->text() : QString()) + QLatin1String(coluna == 0 ? ":\t" : "\t");
        }
        texto += QLatin1Char('\n');
    }
    return texto;
}

void ListaInWindow::on_pushButton_Salvar_clicked()
{
    const QString nome = ITelaDaInterface::instalada()->escolheArquivoParaSalvar(
        this, QStringLiteral("Salvar para arquivo"), nomeProposto(), QStringLiteral("Arquivo Texto (*.txt)"));
    // A próxima proposta começa onde o usuário gravou desta vez. O diretório do processo não muda:
    // os arquivos das respostas do equipamento são gravados relativos a ele.
    if (!nome.isEmpty())
        m_ultimoDiretorio = QFileInfo(nome).absolutePath();

    QString erro;
    // The text is written in the system's local 8-bit encoding. On failure only a log line is left
    // and no box is shown.
    if (!GravacaoNoDestino::grava(nome, textoDaTabela().toLocal8Bit(), &erro)) {
        loga(3, QStringLiteral("ListaInWindow"), QStringLiteral("Erro abrindo %1: <%2>").arg(nome, erro));
        return;
    }
    loga(1, QStringLiteral("ListaInWindow"), QStringLiteral("Gravando %1").arg(nome));
    ITelaDaInterface::instalada()->mostraCaixaAcimaDeTodas(QStringLiteral("Gravação"),
                                                         QStringLiteral("Dados gravados no arquivo %1.").arg(nome));
}

void ListaInWindow::on_pushButton_Fechar_clicked()
{
    // Only hidden, so the same window and its remembered folder serve the next results.
    hide();
}
