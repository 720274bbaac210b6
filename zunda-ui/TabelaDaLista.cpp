#include "TabelaDaLista.h"

#include <QHeaderView>
#include <QVector>

TabelaDaLista::TabelaDaLista(QWidget *parent)
    : QTableWidget(parent)
{
    m_proximaFatia.setInterval(0);
    connect(&m_proximaFatia, &QTimer::timeout, this, &TabelaDaLista::ajustaProximaFatia);
    // Linhas apagadas no meio do ajuste (a janela limpa para outra tabela) encerram o ajuste.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &TabelaDaLista::interrompeAjuste);
    connect(model(), &QAbstractItemModel::modelReset, this, &TabelaDaLista::interrompeAjuste);
}

// O modelo é filho da tabela: apagado depois dela, ainda avisa que esvaziou.
TabelaDaLista::~TabelaDaLista()
{
    disconnect(model(), nullptr, this, nullptr);
}

void TabelaDaLista::ajustaLinhasAoConteudo()
{
    m_proximaLinha = 0;
    ajustaProximaFatia();
    if (m_proximaLinha < rowCount())
        m_proximaFatia.start();
}

bool TabelaDaLista::ajustandoLinhas() const
{
    return m_proximaFatia.isActive();
}

void TabelaDaLista::ajustaProximaFatia()
{
    const int fim = qMin(rowCount(), m_proximaLinha + linhasPorFatia);
    // Todas as alturas da fatia antes de mudar qualquer uma: cada mudança invalida as posições
    // das linhas, e a medida seguinte as recalcularia todas.
    QVector<int> alturas;
    alturas.reserve(fim - m_proximaLinha);
    for (int linha = m_proximaLinha; linha < fim; ++linha)
        alturas.append(alturaDoConteudo(linha));

    QHeaderView *cabecalho = verticalHeader();
    const bool atualizava = cabecalho->updatesEnabled();
    cabecalho->setUpdatesEnabled(false); // senão cada linha redesenha e reposiciona o cabeçalho
    for (int i = 0; i < alturas.size(); ++i)
        cabecalho->resizeSection(m_proximaLinha + i, alturas.at(i));
    cabecalho->setUpdatesEnabled(atualizava);

    m_proximaLinha = fim;
    if (m_proximaLinha == rowCount())
        m_proximaFatia.stop();
}

void TabelaDaLista::interrompeAjuste()
{
    m_proximaFatia.stop();
}

// A altura que o resizeRowsToContents do Qt dá à linha: a maior entre o conteúdo e o cabeçalho
// da linha, dentro dos limites do cabeçalho.
int TabelaDaLista::alturaDoConteudo(int linha) const
{
    const QHeaderView *cabecalho = verticalHeader();
    const int altura = qMax(sizeHintForRow(linha), cabecalho->sectionSizeHint(linha));
    return qBound(cabecalho->minimumSectionSize(), altura, cabecalho->maximumSectionSize());
}
