#include "TesteTabelaNoTerminal.h"

#include "TabelaDeTexto.h"
#include "TabelaNoTerminal.h"

#include <QtTest>

void TesteTabelaNoTerminal::quebraSoNoTerminal()
{
    const QString chave = QStringLiteral("CFe35261261099008000141599000040190000421234568");
    const QString longa = QStringLiteral("CF-e emitido e transmitido à Sefaz com sucesso depois de uma espera longa: ") + chave
                          + QStringLiteral(" fim");
    const QString tabela = TabelaDeTexto::linha({"Data/Hora", "Tipo", "Mensagem"})
                           + TabelaDeTexto::linha({"2026-12-13 10:00:00", "SAT", longa})
                           + TabelaDeTexto::linha({"2026-12-13 10:00:01", "SAT", "curta"});
    const TabelaNoTerminal texto(tabela);

    // Num pipe: uma linha de texto por linha da tabela, a chave inteira para o grep.
    const QStringList semQuebra = texto.linhas(false);
    QCOMPARE(semQuebra.size(), 4);
    QVERIFY(semQuebra.at(2).contains(longa));

    // No terminal: 80 colunas, menos a linha da chave, que passa delas sem ser cortada.
    const QStringList quebradas = texto.linhas(true);
    QVERIFY(quebradas.size() > 4);
    int comChave = 0;
    for (const QString &linha : quebradas) {
        comChave += linha.contains(chave);
        QVERIFY2(linha.size() <= TabelaNoTerminal::largura || linha.contains(chave), qPrintable(linha));
    }
    QCOMPARE(comChave, 1);
    QVERIFY(quebradas.join(QLatin1Char(' ')).simplified().contains(longa.section(QLatin1Char(' '), 0, 5)));
}
