/*
 * Drives ConferenciaDoCodigo::confere through a table of codes and confirmations. Lengths 8 and 32
 * pass. Seven characters and the empty code fail as short, and 33 characters fail as long. A
 * confirmation that differs only in case fails with its own step. A space, an accented letter or a
 * separator fails as short even when the length is 8 or more.
 */
#include "TesteConferenciaDoCodigo.h"

#include "ConferenciaDoCodigo.h"

#include <QtTest>

void TesteConferenciaDoCodigo::confere_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("confirmacao");
    // 0: aceito; senão, o passo que diz a falha.
    QTest::addColumn<int>("falha");
    const QString oito = QStringLiteral("Abc12345");
    const QString trintaEDois(32, QLatin1Char('z'));
    QTest::newRow("oito, o menor") << oito << oito << 0;
    QTest::newRow("trinta e dois, o maior") << trintaEDois << trintaEDois << 0;
    QTest::newRow("sete") << oito.left(7) << oito.left(7) << int(ERRO_CODIGO_CURTO);
    QTest::newRow("vazio") << QString() << QString() << int(ERRO_CODIGO_CURTO);
    QTest::newRow("trinta e três") << trintaEDois + 'z' << trintaEDois + 'z' << int(ERRO_CODIGO_LONGO);
    QTest::newRow("confirmação diferente") << oito << oito.toLower() << int(ERRO_CODIGO_DIFERENTE);
    // Só letras e algarismos ASCII: o que o equipamento aceita digitado em qualquer teclado.
    QTest::newRow("com espaço") << QStringLiteral("Abc 12345") << QStringLiteral("Abc 12345") << int(ERRO_CODIGO_CURTO);
    QTest::newRow("com acento") << QStringLiteral("Ação12345") << QStringLiteral("Ação12345") << int(ERRO_CODIGO_CURTO);
    QTest::newRow("com separador") << QStringLiteral("abc|12345") << QStringLiteral("abc|12345") << int(ERRO_CODIGO_CURTO);
}

void TesteConferenciaDoCodigo::confere()
{
    QFETCH(QString, codigo);
    QFETCH(QString, confirmacao);
    QFETCH(int, falha);
    // The step is compared only on failure rows, where it must hold the row's error. On accepted
    // rows its value is not checked.
    PASSOS_EXECUCAO passo = PASSO_RESPONDIDO;
    QCOMPARE(ConferenciaDoCodigo::confere(codigo, confirmacao, &passo), falha == 0);
    if (falha != 0)
        QCOMPARE(int(passo), falha);
}
