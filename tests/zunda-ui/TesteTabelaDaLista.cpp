#include "TesteTabelaDaLista.h"

#include "ListaInWindow.h"
#include "TabelaDaLista.h"

#include <QtTest>

namespace {

constexpr int linhas = 2500;

// Linhas de log com texto de duas linhas e, depois das linhas que dão a largura às colunas,
// mensagens que não cabem na coluna e quebram.
void preenche(ListaInWindow &lista)
{
    lista.limpa(3);
    lista.defineCabecalho(QStringLiteral("Data"), 0);
    lista.defineCabecalho(QStringLiteral("Nível"), 1);
    lista.defineCabecalho(QStringLiteral("Mensagem"), 2);
    for (int i = 0; i < linhas; ++i) {
        const QString mensagem = i > 1500 && i % 5 == 0
                                     ? QStringLiteral("evento %1 com um detalhe longo que não cabe na coluna").arg(i)
                                     : QStringLiteral("evento %1").arg(i);
        lista.adicionaLinha({QStringLiteral("13/12/2026 10:%1").arg(i % 60),
                             i % 7 ? QStringLiteral("info") : QStringLiteral("erro\ngrave"), mensagem});
    }
}

// Uma lista de log mostrada, com o ajuste das linhas ainda em curso.
struct ListaEmAjuste
{
    ListaEmAjuste()
    {
        preenche(lista);
        lista.show();
        lista.ajustaTamanho();
    }
    ListaInWindow lista;
    TabelaDaLista *tabela = lista.findChild<TabelaDaLista *>();
};

QVector<int> alturas(const QTableWidget &tabela)
{
    QVector<int> todas;
    for (int linha = 0; linha < tabela.rowCount(); ++linha)
        todas.append(tabela.rowHeight(linha));
    return todas;
}

} // namespace

void TesteTabelaDaLista::alturasIguaisAsDoQtDepoisDeTodasAsFatias()
{
    ListaEmAjuste emAjuste;
    TabelaDaLista *tabela = emAjuste.tabela;
    QVERIFY(tabela->ajustandoLinhas());
    // A janela estreita deixa colunas fora da vista: as fatias seguintes ainda medem todas.
    emAjuste.lista.resize(200, emAjuste.lista.height());
    QTRY_VERIFY(!tabela->ajustandoLinhas());
    const QVector<int> nossas = alturas(*tabela);

    tabela->hide();
    tabela->resizeRowsToContents();
    QCOMPARE(nossas, alturas(*tabela));
    const int umaLinha = nossas.at(1);
    QVERIFY(nossas.at(7) > umaLinha);
    QVERIFY(nossas.at(1505) > umaLinha);
}

void TesteTabelaDaLista::limparNoMeioEncerraOAjuste()
{
    ListaEmAjuste emAjuste;
    ListaInWindow &lista = emAjuste.lista;
    TabelaDaLista *tabela = emAjuste.tabela;
    QVERIFY(tabela->ajustandoLinhas());

    lista.limpa(1);
    QVERIFY(!tabela->ajustandoLinhas());
    lista.adicionaTexto(QStringLiteral("outra tabela"));
    lista.ajustaTamanho();
    QVERIFY(!tabela->ajustandoLinhas());
    QCOMPARE(tabela->rowCount(), 1);
}
