/*
 * Checks ArgumentosDaChamada's body format. A fixed case is compared byte for byte. Argument lists
 * are encoded and decoded back, including empty, separator-heavy, NUL-bearing, look-alike and 1
 * MiB values. A set of malformed bodies must be rejected and leave the output list empty.
 */
#include "TesteArgumentosDaChamada.h"

#include "ArgumentosDaChamada.h"

#include <QtTest>

using Argumentos = QList<QByteArray>;

void TesteArgumentosDaChamada::formatoDoCorpo()
{
    // O formato é o contrato com a ponte e o emulador: conferido byte a byte.
    QCOMPARE(ArgumentosDaChamada::codifica({"123", "a|b", "", "ação"}),
             QByteArray("3:123,3:a|b,0:,6:ação,"));
    // An empty list encodes to an empty body, not to a separator.
    QCOMPARE(ArgumentosDaChamada::codifica({}), QByteArray());
}

void TesteArgumentosDaChamada::idaEVolta_data()
{
    QTest::addColumn<Argumentos>("argumentos");
    QByteArray umMega(1024 * 1024, 'x');
    // Every 97th byte becomes one of |, CR, LF, comma, colon or NUL, cycling through them by i %
    // 6.
    for (int i = 0; i < umMega.size(); i += 97)
        umMega[i] = "|\r\n,:\0"[i % 6];
    QTest::newRow("nenhum") << Argumentos{};
    QTest::newRow("só vazios") << Argumentos{"", ""};
    QTest::newRow("barras e quebras") << Argumentos{"7", "a|b||c", "linha 1\r\nlinha 2\n", "|"};
    QTest::newRow("bytes nulos") << Argumentos{QByteArray("\0a\0", 3), QByteArray(1, '\0')};
    QTest::newRow("parece o formato") << Argumentos{"3:abc,", "1:,", ",:,"};
    QTest::newRow("1 MiB") << Argumentos{"42", "00000000", umMega};
}

void TesteArgumentosDaChamada::idaEVolta()
{
    QFETCH(Argumentos, argumentos);
    // Starting with a leftover entry shows that decodifica replaces the list rather than appending
    // to it.
    Argumentos lidos{"sobra de antes"};
    QVERIFY(ArgumentosDaChamada::decodifica(ArgumentosDaChamada::codifica(argumentos), &lidos));
    QCOMPARE(lidos, argumentos);
}

void TesteArgumentosDaChamada::corpoMalformadoRecusado_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::newRow("sem tamanho") << QByteArray(":abc,");
    QTest::newRow("tamanho negativo") << QByteArray("-1:,");
    QTest::newRow("tamanho não numérico") << QByteArray("x:a,");
    QTest::newRow("espaço antes do tamanho") << QByteArray(" 1:a,");
    QTest::newRow("sem dois-pontos") << QByteArray("3abc,");
    QTest::newRow("curto") << QByteArray("3:ab,");
    QTest::newRow("longo") << QByteArray("3:abcd,");
    QTest::newRow("sem vírgula no fim") << QByteArray("2:ab");
    QTest::newRow("cortado no tamanho") << QByteArray("1:a,1");
    QTest::newRow("lixo depois") << QByteArray("1:a,x");
    QTest::newRow("tamanho enorme") << QByteArray("99999999999:a,");
    // 4294967296 is 2^32, so a length kept in 32 bits would read as 0.
    QTest::newRow("tamanho além do corpo") << QByteArray("4294967296:a,");
}

void TesteArgumentosDaChamada::corpoMalformadoRecusado()
{
    QFETCH(QByteArray, corpo);
    Argumentos lidos{"sobra de antes"};
    QVERIFY(!ArgumentosDaChamada::decodifica(corpo, &lidos));
    // A failed decode must also clear the leftover entry.
    QVERIFY(lidos.isEmpty());
}
