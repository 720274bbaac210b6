/*
 * Qt Tests for SorteioDeSessoes, which draws six-digit session numbers and keeps recent ones in a
 * state file so a later process does not repeat them. The tests check the 100-entry window across
 * two instances and that drawing continues when the file cannot be used. They also check that the
 * directory and file end up private to the user. Finally, a FIFO, a symbolic link or a held lock
 * at the file's path must neither stall the draw past the lock wait nor cause writes outside the
 * file.
 */
#include "TesteSorteioDeSessoes.h"

#include "SorteioDeSessoes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the state file as one decimal number per line, skipping blank lines; a file that cannot be
// opened yields an empty list.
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
    // The estado subdirectory does not exist yet, so the sorter has to create it.
    const QString caminho = diretorio.filePath(QStringLiteral("estado/sessoes-usadas"));
    QList<int> sorteadas;
    {
        SorteioDeSessoes primeiraExecucao(caminho);
        for (int i = 0; i < 120; ++i)
            sorteadas << primeiraExecucao.proxima();
    }
    for (int numero : qAsConst(sorteadas))
        QVERIFY2(numero >= 100000 && numero <= 999999, qPrintable(QString::number(numero)));
    // After 120 draws the file keeps the last 100, oldest first: draws 21 to 120.
    QCOMPARE(guardadas(caminho), sorteadas.mid(20));

    // Outra execução lê o que a primeira deixou e continua a lista.
    SorteioDeSessoes segundaExecucao(caminho);
    const int proxima = segundaExecucao.proxima();
    QVERIFY(!sorteadas.mid(20).contains(proxima));
    // One more draw drops the oldest stored number and appends the new one.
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
    // Even without the file, the same instance avoids repeating the number it just drew.
    QVERIFY(sorteio.proxima() != primeira);
}

// Diretório 0700 e arquivo 0600; os de uma versão anterior (0755, 0644) são fechados.
void TesteSorteioDeSessoes::estadoSoDoUsuario()
{
    QTemporaryDir diretorio;
    const QString estado = diretorio.filePath(QStringLiteral("estado"));
    const QString caminho = estado + QStringLiteral("/sessoes-usadas");
    SorteioDeSessoes(caminho).proxima();
    const auto modo = [](const QString &nome) {
        struct stat dados{};
        ::lstat(QFile::encodeName(nome).constData(), &dados);
        return dados.st_mode & 0777;
    };
    QCOMPARE(modo(estado), mode_t(0700));
    QCOMPARE(modo(caminho), mode_t(0600));

    // The modes are loosened by hand so the test can see the next run tighten them back.
    QVERIFY(::chmod(QFile::encodeName(estado).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(caminho).constData(), 0644) == 0);
    SorteioDeSessoes(caminho).proxima();
    QCOMPARE(modo(estado), mode_t(0700));
    QCOMPARE(modo(caminho), mode_t(0600));
    // Each of the two runs appended one number.
    QCOMPARE(guardadas(caminho).size(), 2);
}

void TesteSorteioDeSessoes::armadilhasNoLugarDoArquivo_data()
{
    QTest::addColumn<QString>("armadilha");
    QTest::newRow("FIFO sem leitor") << "fifo";
    QTest::newRow("link para um arquivo de outro uso") << "link";
    QTest::newRow("trava segura por um processo vivo") << "trava";
}

// Nada disso pendura o sorteio além do prazo da trava nem escreve fora do arquivo do estado.
void TesteSorteioDeSessoes::armadilhasNoLugarDoArquivo()
{
    QFETCH(QString, armadilha);
    QTemporaryDir diretorio;
    const QString caminho = diretorio.filePath(QStringLiteral("sessoes-usadas"));
    const QString alvo = diretorio.filePath(QStringLiteral("documento-importante"));
    const QByteArray conteudoDoAlvo = "não pode mudar\n";
    int segura = -1;
    if (armadilha == QLatin1String("fifo")) {
        // A plain open of a FIFO blocks while its other end is closed, and the time check below
        // bounds that.
        QVERIFY(::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0);
    } else if (armadilha == QLatin1String("link")) {
        QFile arquivo(alvo);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudoDoAlvo);
        arquivo.close();
        // The state path becomes a symbolic link to another file, whose content must stay
        // unchanged.
        QVERIFY(QFile::link(alvo, caminho));
    } else {
        SorteioDeSessoes(caminho).proxima();
        // This is a separate open file description. flock locks conflict between descriptions even
        // within one process, so the sorter finds the lock held.
        segura = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(segura >= 0 && ::flock(segura, LOCK_EX) == 0);
    }
    QElapsedTimer relogio;
    relogio.start();
    SorteioDeSessoes sorteio(caminho);
    const int primeira = sorteio.proxima();
    const int segunda = sorteio.proxima();
    // Duas esperas pela trava, com folga para uma máquina ocupada.
    QVERIFY2(relogio.elapsed() < 2 * SorteioDeSessoes::esperaDaTravaMs + 3000, qPrintable(QString::number(relogio.elapsed())));
    QVERIFY(primeira >= 100000 && primeira <= 999999 && segunda != primeira);
    if (armadilha == QLatin1String("link")) {
        QFile arquivo(alvo);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QCOMPARE(arquivo.readAll(), conteudoDoAlvo);
    }
    if (segura >= 0)
        ::close(segura);
}
