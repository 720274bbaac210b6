/*
 * Checks the emulator's state file. An activated, linked equipment must save its sale counter,
 * stored session replies and lock state so they survive a restart. A damaged file, or a file from
 * the other family, must make inicia fail without changing the file. Each test works in its own
 * QTemporaryDir, which is removed when it goes out of scope.
 */
#include "TesteArquivoDeEstado.h"

#include "DadosDeTeste.h"
#include "EquipamentoEmTeste.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DadosDeTeste;

namespace {

QByteArray conteudoDe(const QString &caminho)
{
    QFile arquivo(caminho);
    // Returns an empty array when the file cannot be opened, so a missing file compares like an
    // empty one.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// O arquivo de um equipamento ativado e vinculado, para estragar de vários jeitos.
QByteArray estadoValido()
{
    // The directory and file disappear when this function returns; only the bytes read are kept.
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("estado.json"));
    EquipamentoEmTeste sat(false, caminho);
    if (sat.inicia())
        sat.ativaEVincula();
    return conteudoDe(caminho);
}

} // namespace

void TesteArquivoDeEstado::estadoSobreviveAoReinicio()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("estado.json"));
    QString chave;
    {
        EquipamentoEmTeste sat(false, caminho);
        QVERIFY(sat.inicia());
        sat.ativaEVincula();
        // ativaEVincula uses sessions 1 and 2, so this sale is session 3 and its access key is
        // field 8.
        chave = sat.vende().value(8);
        QCOMPARE(sat.chama("BloquearSAT", {codigo()}).value(1), QStringLiteral("16000"));
    }
    const QFile::Permissions permissoes = QFile(caminho).permissions();
    // The saved file must not be readable by group or others.
    QVERIFY(!(permissoes & (QFile::ReadGroup | QFile::ReadOther)));
    QVERIFY(!conteudoDe(caminho).contains(codigo().toUtf8()));

    EquipamentoEmTeste denovo(false, caminho);
    QVERIFY(denovo.inicia());
    // Session 90 asks for the stored reply of session 3, the sale, which must come back from the
    // file with the same key.
    QCOMPARE(denovo.chamaNaSessao(90, "ConsultarNumeroSessao", {codigo(), "3"}).value(8), chave);
    QCOMPARE(denovo.chama("AtivarSAT", {"1", codigo(), cnpjContribuinte(), "35"}).value(1), QStringLiteral("04003"));
    const QStringList status = denovo.chama("ConsultarStatusOperacional", {codigo()});
    QCOMPARE(status.value(1), QStringLiteral("10000"));
    // Field 20 holds the last key without its three-character prefix.
    QCOMPARE(status.value(20), chave.mid(3));
    QCOMPARE(status.value(27), QStringLiteral("2"));
    QCOMPARE(denovo.chama("DesbloquearSAT", {codigo()}).value(1), QStringLiteral("17000"));
    // The counter was persisted: after one sale before the restart, the next CF-e number at offset
    // 34 is 000002.
    QCOMPARE(denovo.vende().value(8).mid(34, 6), QStringLiteral("000002"));

    EquipamentoEmTeste outraFamilia(true, caminho);
    QString erro;
    // The same file opened as an MF-e is refused, and the error names the path and the SAT family.
    QVERIFY(!outraFamilia.inicia(&erro));
    QVERIFY2(erro.contains(caminho) && erro.contains("SAT"), qPrintable(erro));
}

void TesteArquivoDeEstado::arquivoDanificadoNaoRecomeca_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    const QByteArray valido = estadoValido();
    // Guards the replacements below: if this text were absent, those rows would silently equal the
    // valid file.
    QVERIFY(valido.contains("\"cUF\":35"));
    QTest::newRow("vazio") << QByteArray();
    QTest::newRow("texto qualquer") << QByteArray("isto não é JSON");
    QTest::newRow("cortado ao meio") << valido.left(valido.size() / 2);
    QTest::newRow("lista") << QByteArray("[]");
    QTest::newRow("campo com tipo errado") << QByteArray(valido).replace("\"cUF\":35", "\"cUF\":\"35\"");
    QTest::newRow("campo ausente") << QByteArray(valido).replace("\"cUF\":35,", "");
    // The replacement leaves resumoDoCodigo empty and moves its old value into an extra field x,
    // giving an activated state with no code.
    QTest::newRow("ativado sem código") << QByteArray(valido).replace("\"resumoDoCodigo\":\"", "\"resumoDoCodigo\":\"\",\"x\":\"");
    QTest::newRow("série inválida") << QByteArray(valido).replace("\"numeroDeSerie\":\"900004019\"", "\"numeroDeSerie\":\"9\"");
}

void TesteArquivoDeEstado::arquivoDanificadoNaoRecomeca()
{
    QFETCH(QByteArray, conteudo);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("estado.json"));
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
    arquivo.close();

    EquipamentoEmTeste sat(false, caminho);
    QString erro;
    QVERIFY(!sat.inicia(&erro));
    QVERIFY2(erro.contains(caminho), qPrintable(erro));
    // The failed start must leave the file byte for byte as it was, rather than starting a fresh
    // state over it.
    QCOMPARE(conteudoDe(caminho), conteudo);
}
