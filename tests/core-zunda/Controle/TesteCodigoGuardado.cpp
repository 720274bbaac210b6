/*
 * Checks that CodigoGuardado keeps the activation code and its confirmation out of the ini in
 * clear text, reads them back in clear, and gives empty values when nothing is stored. It also
 * checks that clear values written straight to the ini are still read correctly and are then
 * rewritten. Each test builds its own AmbienteDeControle, so the ini and the user settings start
 * empty.
 */
#include "TesteCodigoGuardado.h"

#include "AmbienteDeControle.h"
#include "CodigoGuardado.h"

#include <QtTest>

void TesteCodigoGuardado::gravaCifradoELeEmClaro()
{
    AmbienteDeControle ambiente;
    CodigoGuardado::grava(&ambiente.configuracao, QStringLiteral("segredo123"), QStringLiteral("segredo124"));

    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QStringLiteral("segredo123"));
    QCOMPARE(CodigoGuardado::leConfirmacao(&ambiente.configuracao), QStringLiteral("segredo124"));
    // Both values share the prefix segredo12, so this single check covers the code and the
    // confirmation.
    QVERIFY(!ambiente.arquivo(QStringLiteral("ZUNDA.ini")).contains("segredo12"));
    const QString cifrado = ambiente.ini("CADASTRO", "CodigoAtivacao");

    // A mesma gravação outra vez não repete o texto cifrado.
    CodigoGuardado::grava(&ambiente.configuracao, QStringLiteral("segredo123"), QStringLiteral("segredo124"));
    // Writing the same code twice stores a different text, so the stored form does not depend on
    // the code alone. Reading still returns the code.
    QVERIFY(ambiente.ini("CADASTRO", "CodigoAtivacao") != cifrado);
    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QStringLiteral("segredo123"));
}

void TesteCodigoGuardado::semNadaGuardadoLeVazio()
{
    AmbienteDeControle ambiente;
    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QString());
    QCOMPARE(CodigoGuardado::leConfirmacao(&ambiente.configuracao), QString());

    // Writing empty values keeps the read result empty.
    CodigoGuardado::grava(&ambiente.configuracao, QString(), QString());
    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QString());
}

void TesteCodigoGuardado::valorEmClaroEhRegravadoCifrado_data()
{
    QTest::addColumn<bool>("comChave");
    // Um ini de versão anterior não tem chave; um editado à mão tem a chave e o código em claro.
    QTest::newRow("ini antigo, sem chave") << false;
    QTest::newRow("editado à mão, com chave") << true;
}

void TesteCodigoGuardado::valorEmClaroEhRegravadoCifrado()
{
    QFETCH(bool, comChave);
    AmbienteDeControle ambiente;
    if (comChave)
        CodigoGuardado::grava(&ambiente.configuracao, QStringLiteral("outro1234"), QStringLiteral("outro1234"));
    // Writes the clear value straight to the ini, bypassing CodigoGuardado, as a hand edit would.
    ambiente.configuracao.atualizaParametroString("CADASTRO", "CodigoAtivacao", "claro1234");
    ambiente.configuracao.atualizaParametroString("CADASTRO", "ConfirmeCodigoAtivacao", "claro1234");

    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QStringLiteral("claro1234"));
    // The first read has already rewritten the ini, so the clear text is gone. The reads that
    // follow show that the rewritten values still decode.
    QVERIFY(!ambiente.arquivo(QStringLiteral("ZUNDA.ini")).contains("claro1234"));
    QCOMPARE(CodigoGuardado::le(&ambiente.configuracao), QStringLiteral("claro1234"));
    QCOMPARE(CodigoGuardado::leConfirmacao(&ambiente.configuracao), QStringLiteral("claro1234"));
}
