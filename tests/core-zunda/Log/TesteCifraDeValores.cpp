/*
 * Tests `CifraDeValores` by checking its ciphertext byte by byte and through round trips.
 * `formaEmBytes` undoes the chained XOR by hand with `desfazCadeia` and checks the header and the
 * integrity bytes. The round-trip rows cross every compression mode with every integrity mode, and
 * a second object with the same key decrypts the result. Further tests cover the empty-text size,
 * a wrong key, each altered byte, invalid input and the fact that two encryptions of one text
 * differ.
 */
#include "TesteCifraDeValores.h"

#include "CifraDeValores.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QtTest>

namespace {

// One fixed 64-bit key shared by all tests, so separately built objects can decrypt each other's
// output.
constexpr std::uint64_t chave = 0x1122334455667788ULL;

// Desfaz o XOR encadeado à mão, sem passar pela classe.
QByteArray desfazCadeia(const QByteArray &cifrado, std::uint64_t k)
{
    QByteArray claro;
    char anterior = 0;
    // Starts after the two header bytes (version and flags). Key bytes are taken least significant
    // first, by position modulo 8. For example, position 9 uses `(k >> 8) & 0xFF`. The first byte
    // chains with 0 because `anterior` starts at 0.
    for (int i = 2; i < cifrado.size(); ++i) {
        const int posicao = i - 2;
        claro += char(cifrado[i] ^ anterior ^ char((k >> (8 * (posicao % 8))) & 0xFF));
        // The chain carries the previous ciphertext byte, not the plaintext, so each output byte
        // depends on the byte written before it.
        anterior = cifrado[i];
    }
    return claro;
}

// Qt's 16-bit `qChecksum` of the data, stored high byte first in two bytes, the form expected in
// front of the plaintext.
QByteArray crc16BigEndian(const QByteArray &dados)
{
    QByteArray bytes(2, 0);
    qToBigEndian<quint16>(qChecksum(dados.constData(), uint(dados.size())), bytes.data());
    return bytes;
}

} // namespace

// Each row pairs an integrity mode with its flags byte and the integrity bytes of `"ABCDEFGHIJ"`:
// none, a 2-byte CRC or a 20-byte SHA-1 digest.
void TesteCifraDeValores::formaEmBytes_data()
{
    QTest::addColumn<int>("integridade");
    QTest::addColumn<char>("flags");
    QTest::addColumn<QByteArray>("dadosDeIntegridade");

    const QByteArray claro("ABCDEFGHIJ");
    QTest::newRow("sem integridade") << int(CifraDeValores::IntegridadeNenhuma) << char(0x00) << QByteArray();
    QTest::newRow("crc16") << int(CifraDeValores::IntegridadeChecksum) << char(0x02) << crc16BigEndian(claro);
    QTest::newRow("sha1") << int(CifraDeValores::IntegridadeHash) << char(0x04)
                          << QCryptographicHash::hash(claro, QCryptographicHash::Sha1);
}

void TesteCifraDeValores::formaEmBytes()
{
    QFETCH(int, integridade);
    QFETCH(char, flags);
    QFETCH(QByteArray, dadosDeIntegridade);

    CifraDeValores cifra(chave);
    // Compression is forced off so the decrypted body is the raw plaintext and can be compared
    // directly.
    cifra.defineModoCompressao(CifraDeValores::CompressaoNunca);
    cifra.defineModoIntegridade(CifraDeValores::ModoIntegridade(integridade));
    const QByteArray cifrado = cifra.cifraParaBytes(QByteArray("ABCDEFGHIJ"));

    // Byte 0 is the version, which must be 3. Byte 1 holds the flags.
    QCOMPARE(cifrado.at(0), char(3));
    QCOMPARE(cifrado.at(1), flags);
    // The first decrypted byte is dropped by `mid(1)`. The rest must be the integrity data
    // followed immediately by the plaintext.
    QCOMPARE(desfazCadeia(cifrado, chave).mid(1), dadosDeIntegridade + "ABCDEFGHIJ");
    QCOMPARE(cifra.ultimoErro(), CifraDeValores::ErroNenhum);
}

// Five rows for each of the three integrity modes, 15 in total. Auto leaves the short text
// uncompressed but compresses 20 copies of a 32-character string (640 characters). Sempre
// compresses even empty text, and Nunca never compresses.
void TesteCifraDeValores::idaEVolta_data()
{
    QTest::addColumn<int>("compressao");
    QTest::addColumn<int>("integridade");
    QTest::addColumn<QString>("claro");
    QTest::addColumn<bool>("comprimido");

    const QString curto = QStringLiteral("código-Ação 123");
    const QString repetitivo = QString(QStringLiteral("MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8A")).repeated(20);
    const struct { const char *nome; CifraDeValores::ModoIntegridade modo; } integridades[] = {
        {"nenhuma", CifraDeValores::IntegridadeNenhuma},
        {"crc16", CifraDeValores::IntegridadeChecksum},
        {"sha1", CifraDeValores::IntegridadeHash},
    };
    for (const auto &integridade : integridades) {
        const QByteArray n(integridade.nome);
        QTest::newRow("auto curto " + n) << int(CifraDeValores::CompressaoAuto) << int(integridade.modo) << curto << false;
        QTest::newRow("auto repetitivo " + n) << int(CifraDeValores::CompressaoAuto) << int(integridade.modo) << repetitivo << true;
        QTest::newRow("sempre curto " + n) << int(CifraDeValores::CompressaoSempre) << int(integridade.modo) << curto << true;
        QTest::newRow("nunca repetitivo " + n) << int(CifraDeValores::CompressaoNunca) << int(integridade.modo) << repetitivo << false;
        QTest::newRow("sempre vazio " + n) << int(CifraDeValores::CompressaoSempre) << int(integridade.modo) << QString() << true;
    }
}

void TesteCifraDeValores::idaEVolta()
{
    QFETCH(int, compressao);
    QFETCH(int, integridade);
    QFETCH(QString, claro);
    QFETCH(bool, comprimido);

    CifraDeValores cifra(chave);
    cifra.defineModoCompressao(CifraDeValores::ModoCompressao(compressao));
    cifra.defineModoIntegridade(CifraDeValores::ModoIntegridade(integridade));
    const QString cifrado = cifra.cifraParaTexto(claro);
    // Decodes the base64 back to bytes. Bit `0x01` of the flags byte marks a compressed body.
    QCOMPARE(bool(QByteArray::fromBase64(cifrado.toLatin1()).at(1) & 0x01), comprimido);
    // The first eight plaintext characters must not show up in the output. Empty text is exempt
    // because an empty `left(8)` is contained in any string.
    QVERIFY(!cifrado.contains(claro.left(8)) || claro.isEmpty());

    // A fresh object with default modes still decrypts, so the modes come from the header and not
    // from the decrypting object's settings.
    CifraDeValores outra(chave);
    QCOMPARE(outra.decifraParaTexto(cifrado), claro);
    QCOMPARE(outra.ultimoErro(), CifraDeValores::ErroNenhum);
}

// Using the layout checked in `formaEmBytes`, 23 bytes is 2 header bytes plus one leading byte
// plus a 20-byte SHA-1 digest, with no plaintext bytes.
void TesteCifraDeValores::textoVazioOcupa23Bytes()
{
    CifraDeValores cifra(chave);
    cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
    const QByteArray cifrado = cifra.cifraParaBytes(QString());
    QCOMPARE(cifrado.size(), 23);
    QCOMPARE(cifrado.at(1), char(0x04));
    QCOMPARE(cifra.decifraParaTexto(cifrado), QString());
    QCOMPARE(cifra.ultimoErro(), CifraDeValores::ErroNenhum);
}

void TesteCifraDeValores::chaveErradaFalhaNaIntegridade()
{
    CifraDeValores cifra(chave);
    cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
    const QString cifrado = cifra.cifraParaTexto(QStringLiteral("12345678"));

    // XOR with `0x100` flips one bit in the key's second byte. The hash check must catch it and
    // return empty text.
    CifraDeValores errada(chave ^ 0x100);
    QCOMPARE(errada.decifraParaTexto(cifrado), QString());
    QCOMPARE(errada.ultimoErro(), CifraDeValores::ErroIntegridade);
}

void TesteCifraDeValores::qualquerByteAlteradoFalhaNaIntegridade()
{
    for (auto modo : {CifraDeValores::IntegridadeHash, CifraDeValores::IntegridadeChecksum}) {
        CifraDeValores cifra(chave);
        cifra.defineModoIntegridade(modo);
        const QByteArray cifrado = cifra.cifraParaBytes(QStringLiteral("assinatura do AC"));
        // Each byte after the 2-byte header is flipped with `0x5A` in turn. Both CRC and SHA-1
        // must reject every single-byte change.
        for (int i = 2; i < cifrado.size(); ++i) {
            QByteArray alterado = cifrado;
            alterado[i] = char(alterado[i] ^ 0x5A);
            QVERIFY2(cifra.decifraParaBytes(alterado).isEmpty(), qPrintable(QString::number(i)));
            QCOMPARE(cifra.ultimoErro(), CifraDeValores::ErroIntegridade);
        }
    }
}

void TesteCifraDeValores::entradasInvalidas()
{
    // A default-constructed object has no key, so encryption logs a warning, returns empty and
    // sets `ErroSemChave`.
    CifraDeValores semChave;
    QTest::ignoreMessage(QtWarningMsg, "No key set.");
    QVERIFY(semChave.cifraParaBytes(QByteArray("x")).isEmpty());
    QCOMPARE(semChave.ultimoErro(), CifraDeValores::ErroSemChave);

    CifraDeValores cifra(chave);
    QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
    // Version byte 2 is not accepted.
    QVERIFY(cifra.decifraParaBytes(QByteArray("\x02\x04xyz")).isEmpty());
    QCOMPARE(cifra.ultimoErro(), CifraDeValores::ErroVersaoDesconhecida);

    QVERIFY(cifra.decifraParaBytes(QByteArray("\x03\x04")).isEmpty());
    QCOMPARE(cifra.ultimoErro(), CifraDeValores::ErroVersaoDesconhecida); // curto demais: erro anterior fica

    // Texto danificado (base64 inválido, truncado) lê como vazio.
    const QString cifrado = cifra.cifraParaTexto(QStringLiteral("12345678"));
    // Half of the base64 text decrypts to empty without any warning being expected.
    QCOMPARE(cifra.decifraParaTexto(cifrado.left(cifrado.size() / 2)), QString());
    QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
    QCOMPARE(cifra.decifraParaTexto(QStringLiteral("isto nao e cifra")), QString());
}

void TesteCifraDeValores::cifrasDoMesmoTextoDiferem()
{
    CifraDeValores cifra(chave);
    const QString primeira = cifra.cifraParaTexto(QStringLiteral("12345678"));
    QString outra;
    // Retries up to 16 times, so the test fails only if every repeat equals the first output. Both
    // outputs must still decrypt to the same text.
    for (int tentativa = 0; tentativa < 16 && (outra.isEmpty() || outra == primeira); ++tentativa)
        outra = cifra.cifraParaTexto(QStringLiteral("12345678"));
    QVERIFY(outra != primeira);
    QCOMPARE(cifra.decifraParaTexto(primeira), QString("12345678"));
    QCOMPARE(cifra.decifraParaTexto(outra), QString("12345678"));
}
