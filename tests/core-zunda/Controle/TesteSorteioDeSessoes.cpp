#include "TesteSorteioDeSessoes.h"

#include "SorteioDeSessoes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QList<int> guardadas(const QString &caminho)
{
    QFile arquivo(caminho);
    arquivo.open(QIODevice::ReadOnly);
    QList<int> numeros;
    for (const QByteArray &linha : arquivo.readAll().split('\n'))
        if (!linha.isEmpty())
            numeros << linha.toInt();
    return numeros;
}

} // namespace

void TesteSorteioDeSessoes::guardaAsUltimasCemEntreExecucoes()
{
    QTemporaryDir diretorio;
    const QString caminho = diretorio.filePath(QStringLiteral("estado/sessoes-usadas"));
    QList<int> sorteadas;
    {
        SorteioDeSessoes primeiraExecucao(caminho);
        for (int i = 0; i < 120; ++i)
            sorteadas << primeiraExecucao.proxima();
    }
    for (int numero : qAsConst(sorteadas))
        QVERIFY2(numero >= 100000 && numero <= 999999, qPrintable(QString::number(numero)));
    QCOMPARE(guardadas(caminho), sorteadas.mid(20));

    // Outra execução lê o que a primeira deixou e continua a lista.
    SorteioDeSessoes segundaExecucao(caminho);
    const int proxima = segundaExecucao.proxima();
    QVERIFY(!sorteadas.mid(20).contains(proxima));
    QCOMPARE(guardadas(caminho), sorteadas.mid(21) << proxima);
}

void TesteSorteioDeSessoes::arquivoIlegivelNaoImpedeOSorteio()
{
    QTemporaryDir diretorio;
    // Um diretório no lugar do arquivo: não lê nem grava, mas sorteia.
    const QString caminho = diretorio.filePath(QStringLiteral("sessoes-usadas"));
    QVERIFY(QDir().mkpath(caminho));
    SorteioDeSessoes sorteio(caminho);
    const int primeira = sorteio.proxima();
    QVERIFY(primeira >= 100000 && primeira <= 999999);
    QVERIFY(sorteio.proxima() != primeira);
}
