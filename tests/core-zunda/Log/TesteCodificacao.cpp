/*
 * Tests base64 in both directions. The encode rows must also decode back to the same bytes. The
 * decode rows show that decoding is lenient: it stops at the first `=` or any character outside
 * the alphabet and keeps only the whole bytes read so far.
 */
#include "TesteCodificacao.h"

#include "Codificacao.h"

#include <QtTest>

using codificacao::Codificacao;

// Covers padding for 3, 2 and 1 input bytes, binary bytes and empty input.
void TesteCodificacao::codifica_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("base64");
    QTest::newRow("três") << QByteArray("abc") << QByteArray("YWJj");
    QTest::newRow("dois") << QByteArray("ab") << QByteArray("YWI=");
    QTest::newRow("um") << QByteArray("a") << QByteArray("YQ==");
    QTest::newRow("binário") << QByteArray("\x00\xff\xfe", 3) << QByteArray("AP/+");
    QTest::newRow("vazio") << QByteArray() << QByteArray();
}

void TesteCodificacao::codifica()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, base64);
    QCOMPARE(Codificacao::codificaBase64(bytes.constData(), bytes.size()), base64);
    QCOMPARE(Codificacao::decodificaBase64(base64), bytes);
}

// `"YWJjZ"` keeps `"abc"` because a lone trailing character gives only 6 bits. `"YW Jj"` stops at
// the space and keeps `"a"`. A leading `*` gives nothing.
void TesteCodificacao::decodifica_data()
{
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("para no =") << QByteArray("YWJj=ZGVm") << QByteArray("abc");
    QTest::newRow("grupo de 3") << QByteArray("YWI") << QByteArray("ab");
    QTest::newRow("grupo de 2") << QByteArray("YWJjZA") << QByteArray("abcd");
    QTest::newRow("um caractere sobrando") << QByteArray("YWJjZ") << QByteArray("abc");
    QTest::newRow("para no estranho") << QByteArray("YWJj\nZGVm") << QByteArray("abc");
    QTest::newRow("para no espaço") << QByteArray("YW Jj") << QByteArray("a");
    QTest::newRow("começa estranho") << QByteArray("*YWJj") << QByteArray();
}

void TesteCodificacao::decodifica()
{
    QFETCH(QByteArray, texto);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Codificacao::decodificaBase64(texto), bytes);
}
