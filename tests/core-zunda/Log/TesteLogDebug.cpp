/*
 * Tests LogDebug through LogComRelogio, whose relogio value the tests read and set to control the
 * time shown in each line and the day of the file. init gives each test a fresh temporary
 * directory, and each test writes lines, then reads the daily files back with linhasDe and
 * arquivoDoDia. The tests cover the line format, numbering across day changes, filtering by
 * profile, capture of Qt messages, mutex timeouts, writing on the log's own thread and deletion of
 * old files. The fatal test re-runs this executable as a child chosen by environment variables,
 * because qFatal ends the process.
 */
#include "TesteLogDebug.h"

#include "IdDeThread.h"
#include "LogComRelogio.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QtTest>

#include <thread>

namespace {

// A missing file gives an empty list; empty lines, including the one after the final newline, are
// dropped.
QStringList linhasDe(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The file name is prefix, then yyyyMMdd, then .log, for example ZUNDA-20270115.log for 15 January
// 2027.
QString arquivoDoDia(const QString &diretorio, const QString &prefixo, const QDate &dia)
{
    return diretorio + QLatin1Char('/') + prefixo + dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

// Each line ends with the writing thread's id; building it here assumes the line was written on
// the calling thread.
QString sufixoTid()
{
    return QStringLiteral(" (TID=%1)").arg(idDaThreadAtual());
}

// Set only for the child started by mensagemFatalGeraUmaLinha; its value is the log directory, and
// variavelPerfil picks the profile.
const char *variavelFilho = "TESTE_LOG_FATAL_DIR";
const char *variavelPerfil = "TESTE_LOG_FATAL_PERFIL";

} // namespace

bool TesteLogDebug::ehProcessoFilho()
{
    return qEnvironmentVariableIsSet(variavelFilho);
}

// Runs in the child: it creates the log for the chosen profile, moves it to its own thread for the
// service profile, never deletes it, and then calls qFatal, which ends the process, so no return
// is reached.
int TesteLogDebug::executaProcessoFilho()
{
    const QString diretorio = qEnvironmentVariable(variavelFilho);
    const bool servico = qEnvironmentVariable(variavelPerfil) == QLatin1String("servico");
    auto *log = new LogDebug(servico ? PerfilDeExecucao::zuraduvuduz([diretorio] { return diretorio; })
                                     : PerfilDeExecucao::zunda(diretorio));
    if (servico)
        log->moveParaThreadPropria();
    qFatal("fim do processo");
}

void TesteLogDebug::init()
{
    // A new directory for each test, so files from one test never show up in another.
    m_dir.reset(new QTemporaryDir);
}

void TesteLogDebug::formatoDaLinha_data()
{
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("contexto");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("erro") << 3 << "Configuracao" << "1 14:03:07.123 ERRO [Configuracao] x";
    QTest::newRow("info") << 0 << "main" << "1 14:03:07.123 INFO [main] x";
    QTest::newRow("fatal") << 5 << "main" << "1 14:03:07.123 FATL [main] x";
    QTest::newRow("acima da tabela") << 7 << "main" << "1 14:03:07.123 ???? [main] x";
    QTest::newRow("negativo") << -1 << "main" << "1 14:03:07.123 ???? [main] x";
    QTest::newRow("contexto vazio") << 2 << "" << "1 14:03:07.123 WARN [] x";
}

void TesteLogDebug::formatoDaLinha()
{
    QFETCH(int, nivel);
    QFETCH(QString, contexto);
    QFETCH(QString, esperado);

    LogComRelogio log(PerfilDeExecucao::zunda(m_dir->path()));
    log.insereLog(nivel, contexto, QStringLiteral("x"));

    const QStringList linhas = linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", log.relogio.date()));
    QCOMPARE(linhas, QStringList{esperado + sufixoTid()});
}

void TesteLogDebug::numeracaoSegueAoTrocarDeArquivo()
{
    LogComRelogio log(PerfilDeExecucao::zunda(m_dir->path()));
    const QDate dia(2027, 1, 15);
    log.relogio = QDateTime(dia, QTime(23, 59, 59, 998));
    log.insereLog(0, "a", "um");
    log.relogio = QDateTime(dia, QTime(23, 59, 59, 999));
    log.insereLog(0, "a", "dois");
    // The counter carries across files: the first line in the next day's file is 3, not 1.
    log.relogio = QDateTime(dia.addDays(1), QTime(0, 0, 0, 0));
    log.insereLog(0, "a", "tres");

    QCOMPARE(linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", dia)),
             (QStringList{"1 23:59:59.998 INFO [a] um" + sufixoTid(), "2 23:59:59.999 INFO [a] dois" + sufixoTid()}));
    QCOMPARE(linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", dia.addDays(1))),
             QStringList{"3 00:00:00.000 INFO [a] tres" + sufixoTid()});
}

void TesteLogDebug::mesmoDiaDeOutroMesEhOutroArquivo()
{
    LogComRelogio log(PerfilDeExecucao::zunda(m_dir->path()));
    // Same day of the month in a different month: the name includes the month, so the two lines go
    // to separate files, and the counter still reaches 2.
    log.relogio = QDateTime(QDate(2027, 1, 15), QTime(10, 0));
    log.insereLog(0, "a", "janeiro");
    log.relogio = QDateTime(QDate(2027, 2, 15), QTime(10, 0));
    log.insereLog(0, "a", "fevereiro");

    QCOMPARE(linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", QDate(2027, 1, 15))).size(), 1);
    const QStringList fevereiro = linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", QDate(2027, 2, 15)));
    QCOMPARE(fevereiro.size(), 1);
    QVERIFY(fevereiro.first().startsWith("2 10:00:00.000 INFO [a] fevereiro"));
}

void TesteLogDebug::perfilDoServicoDescartaNiveisBaixos()
{
    const QString diretorio = m_dir->path();
    LogComRelogio log(PerfilDeExecucao::zuraduvuduz([diretorio] { return diretorio; }));
    for (int nivel : {2, 1, 0, -1})
        log.insereLog(nivel, "a", "descartada");
    // peltra- is the file prefix of the service profile, ZUNDA- that of the other.
    QVERIFY(!QFile::exists(arquivoDoDia(diretorio, "peltra-", log.relogio.date())));

    log.insereLog(3, "a", "gravada");
    log.insereLog(9, "a", "gravada");
    QCOMPARE(linhasDe(arquivoDoDia(diretorio, "peltra-", log.relogio.date())),
             (QStringList{"1 14:03:07.123 ERRO [a] gravada" + sufixoTid(), "2 14:03:07.123 ???? [a] gravada" + sufixoTid()}));
}

void TesteLogDebug::capturaMensagensDoQt_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nomeDoNivel");

    QTest::newRow("debug") << int(QtDebugMsg) << "DEBG";
    QTest::newRow("info") << int(QtInfoMsg) << "INFO";
    QTest::newRow("warning") << int(QtWarningMsg) << "WARN";
    QTest::newRow("critical") << int(QtCriticalMsg) << "ERRO";
}

void TesteLogDebug::capturaMensagensDoQt()
{
    QFETCH(int, tipo);
    QFETCH(QString, nomeDoNivel);

    LogComRelogio log(PerfilDeExecucao::zunda(m_dir->path()));
    // A fixed line number makes the expected text exact; the first field equals linhas.size()
    // because the counter matches the line count in a fresh file.
    const int linha = 12;
    switch (tipo) {
    case QtDebugMsg: QMessageLogger(__FILE__, linha, Q_FUNC_INFO).debug("x"); break;
    case QtInfoMsg: QMessageLogger(__FILE__, linha, Q_FUNC_INFO).info("x"); break;
    case QtWarningMsg: QMessageLogger(__FILE__, linha, Q_FUNC_INFO).warning("x"); break;
    case QtCriticalMsg: QMessageLogger(__FILE__, linha, Q_FUNC_INFO).critical("x"); break;
    default: break;
    }

    const QStringList linhas = linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", log.relogio.date()));
    QVERIFY(!linhas.isEmpty());
    const QString esperada = QStringLiteral("%1 14:03:07.123 %2 [%3] %4 (linha %5): x")
                                 .arg(linhas.size()).arg(nomeDoNivel, QString::fromUtf8(__FILE__),
                                                         QString::fromUtf8(Q_FUNC_INFO)).arg(linha)
                             + sufixoTid();
    QCOMPARE(linhas.last(), esperada);

    // Sem contexto (build sem QT_MESSAGELOGCONTEXT): contexto vazio e linha 0.
    QMessageLogger().warning("y");
    QVERIFY(linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", log.relogio.date()))
                .last().contains(QStringLiteral("WARN []  (linha 0): y")));
}

void TesteLogDebug::mensagemFatalGeraUmaLinha_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<QString>("prefixo");
    QTest::newRow("zunda") << "zunda" << "ZUNDA-";
    QTest::newRow("servico com thread propria") << "servico" << "peltra-";
}

void TesteLogDebug::mensagemFatalGeraUmaLinha()
{
    QFETCH(QString, perfil);
    QFETCH(QString, prefixo);

    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(variavelFilho, m_dir->path());
    ambiente.insert(variavelPerfil, perfil);
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(filho.waitForFinished(30000));
    // qFatal aborts, so the child must end as a crash, yet its file must hold exactly one FATL
    // line with the location and thread id.
    QCOMPARE(filho.exitStatus(), QProcess::CrashExit);

    QStringList fatais;
    for (const QString &linha : linhasDe(arquivoDoDia(m_dir->path(), prefixo, QDate::currentDate())))
        if (linha.contains(" FATL "))
            fatais << linha;
    QCOMPARE(fatais.size(), 1);
    QVERIFY2(fatais.first().contains(QStringLiteral("(linha ")) && fatais.first().contains(": fim do processo (TID="),
             qPrintable(fatais.first()));
}

void TesteLogDebug::timeoutDoMutexMantemNumerosUnicos()
{
    LogComRelogio log(PerfilDeExecucao::zunda(m_dir->path()));
    // Holding the lock on the test thread makes both worker inserts time out; each still writes a
    // line ending in [WARN] TIMEOUT MUTEX.
    log.trava().lock();
    std::thread primeira([&log] { log.insereLog(0, "a", "primeira"); });
    std::thread segunda([&log] { log.insereLog(0, "a", "segunda"); });
    primeira.join();
    segunda.join();
    log.trava().unlock();
    log.insereLog(0, "a", "terceira");

    const QStringList linhas = linhasDe(arquivoDoDia(m_dir->path(), "ZUNDA-", log.relogio.date()));
    QCOMPARE(linhas.size(), 3);
    QSet<QString> numeros;
    for (const QString &linha : linhas)
        numeros << linha.section(QLatin1Char(' '), 0, 0);
    // A set is used because the two timed-out threads may write in either order, but no number may
    // repeat.
    QCOMPARE(numeros, (QSet<QString>{"1", "2", "3"}));
    QVERIFY(linhas.at(0).endsWith("[WARN] TIMEOUT MUTEX"));
    QVERIFY(linhas.at(1).endsWith("[WARN] TIMEOUT MUTEX"));
    QVERIFY(linhas.at(2).startsWith("3 ") && !linhas.at(2).contains("TIMEOUT"));
}

void TesteLogDebug::diretorioSemEscritaNaoTrava()
{
    // Um arquivo comum no lugar do diretório: nem o root consegue criar o log ali.
    QFile bloqueio(m_dir->filePath("arquivo"));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    // A regular file passed as the directory makes every log path invalid; the inserts must return
    // instead of blocking, the path is still formed under that name, and the file stays empty.
    LogComRelogio log(PerfilDeExecucao::zunda(bloqueio.fileName()));
    log.insereLog(3, "a", "perdida");
    log.insereLog(3, "a", "perdida");
    QVERIFY(log.caminhoArquivoAtual().startsWith(bloqueio.fileName() + "/"));
    QCOMPARE(bloqueio.size(), 0);
}

void TesteLogDebug::threadPropriaGravaNaOrdem()
{
    const QString diretorio = m_dir->path();
    // Fica vivo até o fim do processo, como no serviço: sua thread nunca é parada.
    auto *log = new LogComRelogio(PerfilDeExecucao::zuraduvuduz([diretorio] { return diretorio; }));
    log->moveParaThreadPropria();

    QSemaphore liberaGravacao;
    // The queued lambda blocks the log's thread on the semaphore, so every write queued after it
    // waits; an empty file before release shows the caller did not write directly.
    QMetaObject::invokeMethod(log, [&liberaGravacao] { liberaGravacao.acquire(); }, Qt::QueuedConnection);
    log->insereLog(3, "a", "primeira");
    qCritical("segunda");
    log->insereLog(4, "a", "terceira");

    const QString arquivo = arquivoDoDia(diretorio, "peltra-", log->relogio.date());
    QVERIFY2(linhasDe(arquivo).isEmpty(), "gravou fora da thread do log");
    liberaGravacao.release();
    // Polls until the log's thread has written all three lines after the release.
    QTRY_COMPARE(linhasDe(arquivo).size(), 3);

    const QStringList linhas = linhasDe(arquivo);
    QVERIFY(linhas.at(0).startsWith("1 ") && linhas.at(0).contains("primeira"));
    QVERIFY(linhas.at(1).startsWith("2 ") && linhas.at(1).contains("ERRO") && linhas.at(1).contains("segunda"));
    QVERIFY(linhas.at(2).startsWith("3 ") && linhas.at(2).contains("terceira"));
}

void TesteLogDebug::arquivosAntigosSaoApagados_data()
{
    QTest::addColumn<bool>("servico");
    QTest::newRow("Zunda") << false;
    QTest::newRow("serviço, na thread do log") << true;
}

// Guardados os últimos dez dias: na partida somem os mais velhos, e a cada troca de dia mais um.
// Nada que não tenha o nome de um arquivo diário deste programa é tocado.
void TesteLogDebug::arquivosAntigosSaoApagados()
{
    QFETCH(bool, servico);
    const QString diretorio = m_dir->path();
    const QString prefixo = servico ? "peltra-" : "ZUNDA-";
    const QDate hoje(2027, 1, 15);
    // Names close to a daily file, such as a 7-digit date, month 13, another prefix, the other
    // profile's prefix or a .txt extension, must survive every cleanup.
    const QStringList alheios = {prefixo + "2020010.log", prefixo + "20201301.log", "outro-20200101.log",
                                 (servico ? "ZUNDA-" : "peltra-") + QString("20200101.log"), prefixo + "20200101.txt"};
    // prefixo plus 20200101.log is a real daily name and must be deleted at start-up.
    for (const QString &nome : alheios + QStringList{prefixo + "20200101.log"})
        QVERIFY(QFile(diretorio + "/" + nome).open(QIODevice::WriteOnly));
    for (int atras = 0; atras <= 12; ++atras)
        QVERIFY(QFile(arquivoDoDia(diretorio, prefixo, hoje.addDays(-atras))).open(QIODevice::WriteOnly));

    // Vivo até o fim do processo quando tem thread própria, como no serviço.
    auto *log = new LogComRelogio(servico ? PerfilDeExecucao::zuraduvuduz([diretorio] { return diretorio; })
                                          : PerfilDeExecucao::zunda(diretorio));
    // Only the log without its own thread is owned and deleted here; the threaded one stays alive.
    QScopedPointer<LogComRelogio> dono(servico ? nullptr : log);
    if (servico)
        log->moveParaThreadPropria();
    // With hoje as day 0, keeping 10 days leaves days 0 to 9, so days 10 to 12 go at once.
    log->defineDiasGuardados(10);
    const auto diasPresentes = [&] {
        QList<int> atras;
        for (int d = 0; d <= 12; ++d)
            if (QFile::exists(arquivoDoDia(diretorio, prefixo, hoje.addDays(-d))))
                atras << d;
        return atras;
    };
    QCOMPARE(diasPresentes(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QVERIFY(!QFile::exists(diretorio + "/" + prefixo + "20200101.log"));

    // Moving relogio one day ahead and writing creates tomorrow's file and drops one more old day,
    // leaving 0 to 8 back from hoje, the ten days up to tomorrow.
    log->relogio = log->relogio.addDays(1);
    log->insereLog(3, "a", "dia seguinte");
    // QTRY because in the service case the file work happens on the log's thread.
    QTRY_VERIFY(QFile::exists(arquivoDoDia(diretorio, prefixo, hoje.addDays(1))));
    QTRY_COMPARE(diasPresentes(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (const QString &nome : alheios)
        QVERIFY2(QFile::exists(diretorio + "/" + nome), qPrintable(nome));
}

// No serviço o diretório vem de um dado com trava própria: lê-lo com a trava do log presa seria
// segurar duas travas de uma vez.
void TesteLogDebug::diretorioNuncaLidoSobATravaDoLog()
{
    const QString diretorio = m_dir->path();
    LogComRelogio *log = nullptr;
    bool lidoSobATrava = false;
    // The directory callback tries the log's lock; if tryLock fails once the log exists, the
    // callback ran while the log held its own lock.
    QScopedPointer<LogComRelogio> dono(new LogComRelogio(PerfilDeExecucao::zuraduvuduz([&] {
        if (log && !log->trava().tryLock())
            lidoSobATrava = true;
        else if (log)
            log->trava().unlock();
        return diretorio;
    })));
    // log is set only after construction, so callbacks made during the constructor are not
    // checked.
    log = dono.data();
    log->insereLog(3, "a", "primeira");
    log->relogio = log->relogio.addDays(1);
    // The day change makes the log look up the directory again for the new file, which is the case
    // under test.
    log->insereLog(3, "a", "outro dia");
    QVERIFY(!lidoSobATrava);
    QCOMPARE(linhasDe(arquivoDoDia(diretorio, "peltra-", log->relogio.date())).size(), 1);
}
