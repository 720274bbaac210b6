/*
 * Checks pbs::crc16ccitt against fixed check values, and checks every available CRC implementation
 * against a plain bitwise reference. The reference takes one byte at a time, most significant bit
 * first, with polynomial 0x1021, no reflection and no final XOR. It takes the starting CRC as
 * input, so results computed in parts can be compared too.
 */
#include "TesteCrc16Ccitt.h"

#include "Crc16Ccitt.h"

#include <QtTest>

#include <random>

using pbs::Crc16Ccitt;

namespace {

// Definição do CRC, bit a bit: a referência contra a qual as versões rápidas são medidas.
quint16 crcBitABit(quint16 crc, const char *dados, size_t tamanho)
{
    for (size_t i = 0; i < tamanho; ++i) {
        // The byte enters the high half of the CRC; each of the eight shifts then folds in the
        // polynomial when bit 15 was set before the shift.
        crc ^= quint16(quint8(dados[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = quint16((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

} // namespace

void TesteCrc16Ccitt::valoresConhecidos_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<int>("crc");
    QTest::newRow("vazio") << QByteArray() << 0;
    // 0x31C3 is the well-known check value of this CRC variant for the nine ASCII digits.
    QTest::newRow("dígitos de 1 a 9") << QByteArray("123456789") << 0x31C3;
    QTest::newRow("abc") << QByteArray("abc") << 0x9DD6;
}

void TesteCrc16Ccitt::valoresConhecidos()
{
    QFETCH(QByteArray, dados);
    QFETCH(int, crc);
    QCOMPARE(int(pbs::crc16ccitt(dados.constData(), size_t(dados.size()))), crc);
}

// Cobre os limites dos blocos de 16 bytes e das voltas de 64, desalinhamentos, CRC inicial não
// nulo (continuação por partes) e a cópia feita na mesma passada, nos dois caminhos.
void TesteCrc16Ccitt::implementacoesIguaisAoCalculoBitABit()
{
    // A fixed seed gives the same 1500 bytes on every run, so a failure can be reproduced.
    std::mt19937 gerador(20240611);
    QByteArray dados(1500, Qt::Uninitialized);
    for (char &c : dados)
        c = char(gerador());

    // Each entry is called once with a copy destination and once without; "escolhida" goes through
    // continua, whichever path that selects.
    QVector<QPair<const char *, Crc16Ccitt::Funcao>> implementacoes{
        {"portável", &Crc16Ccitt::portavel},
        {"escolhida", [](quint16 c, const char *d, size_t n, char *cp) { return Crc16Ccitt::continua(c, d, n, cp); }}};
    // When acelerada() is null, only the portable and the selected implementations are checked.
    if (Crc16Ccitt::acelerada())
        implementacoes.append({"acelerada", Crc16Ccitt::acelerada()});
    else
        qInfo("processador sem caminho acelerado; só o portável é conferido");

    for (const auto &implementacao : implementacoes)
        for (int deslocamento : {0, 1, 7}) {
            // For offsets 0, 1 and 7, sizes run from 0 up to the end of the buffer, for example 0
            // to 1493 at offset 7, and each size is tried with both starting CRCs.
            for (int tamanho = 0; tamanho + deslocamento <= dados.size(); ++tamanho) {
                const char *origem = dados.constData() + deslocamento;
                for (quint16 inicial : {quint16(0), quint16(0xBEEF)}) {
                    const quint16 esperado = crcBitABit(inicial, origem, size_t(tamanho));
                    QByteArray copia(tamanho, '\0');
                    // Both calls must match the reference, and the call with a destination must
                    // also leave an exact copy of the input there.
                    const bool confere = implementacao.second(inicial, origem, size_t(tamanho), nullptr) == esperado
                                         && implementacao.second(inicial, origem, size_t(tamanho), copia.data()) == esperado
                                         && copia == QByteArray(origem, tamanho);
                    // QFAIL leaves the whole test at the first mismatch and names the
                    // implementation, size, offset and starting value.
                    if (!confere)
                        QFAIL(qPrintable(QString("%1: tamanho %2, deslocamento %3, inicial %4")
                                             .arg(implementacao.first).arg(tamanho).arg(deslocamento).arg(inicial)));
                }
            }
        }
}
