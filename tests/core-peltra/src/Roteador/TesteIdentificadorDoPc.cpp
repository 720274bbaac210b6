/*
 * Tests preparaIdentificadorDoPc against real native settings for organization KOVEX, application
 * Driver SAT, group IDCC. init removes that group and empties the identifier item before each
 * test. The checks cover the two-call start sequence, where the first call creates and stores an
 * encrypted identifier and its key and the second decrypts it into the item, a new identifier when
 * the key is gone, and decryption with a negative stored key. verificaFormato fixes the expected
 * shape: 20 digits, 17 of creation time and a 3-digit suffix from 1 to 999.
 */
#include "TesteIdentificadorDoPc.h"

#include "CifraDeValores.h"
#include "DadosDoSistema.h"
#include "IdentificadorDoPc.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

void abreGrupo(QSettings &configuracoes)
{
    configuracoes.beginGroup(QStringLiteral("IDCC"));
}

QSettings *novasConfiguracoes()
{
    // Each call opens a fresh QSettings on the same store; the caller owns it and wraps it in
    // QScopedPointer.
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KOVEX"),
                         QStringLiteral("Driver SAT"));
}

QString identificadorNoItem()
{
    return DadosDoSistema::instancia().obtemDado(DadosDoSistema::IdentificadorDoPc).toString();
}

// Roda o passo como a partida do serviço: duas vezes, a segunda lendo o que a primeira gravou.
QString partida()
{
    preparaIdentificadorDoPc();
    preparaIdentificadorDoPc();
    return identificadorNoItem();
}

void verificaFormato(const QString &identificador)
{
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{20}$")).match(identificador).hasMatch(),
             qPrintable(identificador));
    // The first 17 digits must parse as a time in yyyyMMddhhmmsszzz form; the last three are the
    // suffix checked below.
    const QDateTime criado = QDateTime::fromString(identificador.left(17), QStringLiteral("yyyyMMddhhmmsszzz"));
    QVERIFY(criado.isValid());
    // The time must be within 60 seconds of now, either way, so the identifier was created by this
    // run.
    QVERIFY(qAbs(criado.secsTo(QDateTime::currentDateTime())) < 60);
    const int sufixo = identificador.right(3).toInt();
    QVERIFY(sufixo >= 1 && sufixo <= 999);
}

} // namespace

void TesteIdentificadorDoPc::init()
{
    QScopedPointer<QSettings> configuracoes(novasConfiguracoes());
    configuracoes->remove(QStringLiteral("IDCC"));
    DadosDoSistema::instancia().atualizaDado(DadosDoSistema::IdentificadorDoPc, QString());
}

void TesteIdentificadorDoPc::criaNaPrimeiraPartidaELeNaSegunda()
{
    // A primeira chamada só cria e guarda; o item fica para a segunda.
    preparaIdentificadorDoPc();
    QVERIFY(identificadorNoItem().isEmpty());

    QScopedPointer<QSettings> configuracoes(novasConfiguracoes());
    abreGrupo(*configuracoes);
    QVERIFY(configuracoes->contains(QStringLiteral("idcc_encrypt")));
    QVERIFY(configuracoes->contains(QStringLiteral("key_crypt")));

    preparaIdentificadorDoPc();
    const QString identificador = identificadorNoItem();
    verificaFormato(identificador);

    // Guardado cifrado, num arquivo de verdade do HOME do teste.
    const QString cifrado = configuracoes->value(QStringLiteral("idcc_encrypt")).toString();
    QVERIFY(!cifrado.contains(identificador));
    // The key is read as int and widened through qint64 before the unsigned cast, so a negative
    // stored key keeps its sign extension, the same conversion chaveNegativaGuardadaDecifra
    // depends on.
    CifraDeValores cifra(static_cast<std::uint64_t>(qint64(configuracoes->value(QStringLiteral("key_crypt")).toInt())));
    cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
    QCOMPARE(cifra.decifraParaTexto(cifrado), identificador);
    // With NativeFormat and UserScope on Unix, QSettings uses this organization/application .conf
    // path under the generic config location.
    const QString arquivo =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/KOVEX/Driver SAT.conf";
    QVERIFY2(QFile::exists(arquivo), qPrintable(arquivo));

    // Uma partida seguinte lê o mesmo.
    DadosDoSistema::instancia().atualizaDado(DadosDoSistema::IdentificadorDoPc, QString());
    QCOMPARE(partida(), identificador);
}

void TesteIdentificadorDoPc::semChaveDaCifraCriaOutro()
{
    const QString primeiro = partida();
    verificaFormato(primeiro);

    QScopedPointer<QSettings> configuracoes(novasConfiguracoes());
    abreGrupo(*configuracoes);
    // Only the key is removed, leaving idcc_encrypt behind; sync writes the change before
    // preparaIdentificadorDoPc opens its own QSettings.
    configuracoes->remove(QStringLiteral("key_crypt"));
    configuracoes->sync();
    // Outro milissegundo garante outro identificador, qualquer que seja o sufixo sorteado.
    QTRY_VERIFY(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) != primeiro.left(17));

    const QString segundo = partida();
    verificaFormato(segundo);
    QVERIFY(segundo != primeiro);
    // A further start returns the second identifier, so the new one was stored and is read back.
    QCOMPARE(partida(), segundo);
}

void TesteIdentificadorDoPc::chaveNegativaGuardadaDecifra()
{
    // A chave é um inteiro com sinal: -5 vira a chave de 64 bits 0xFFFFFFFFFFFFFFFB.
    const QString identificador = QStringLiteral("20240102030405006042");
    CifraDeValores cifra(0xFFFFFFFFFFFFFFFBULL);
    cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
    {
        QScopedPointer<QSettings> configuracoes(novasConfiguracoes());
        abreGrupo(*configuracoes);
        configuracoes->setValue(QStringLiteral("idcc_encrypt"), cifra.cifraParaTexto(identificador));
        // Stored as a plain int; closing the scope destroys the QSettings, which writes the values
        // before preparaIdentificadorDoPc reads them.
        configuracoes->setValue(QStringLiteral("key_crypt"), -5);
    }
    preparaIdentificadorDoPc();
    QCOMPARE(identificadorNoItem(), identificador);
}
