/*
 * Checks the zunda-cli diagnostico command against fake system trees. monta writes a sysfs, /dev,
 * /etc/group, udev and /proc layout under a directory, and ZUNDA_RAIZ_DO_SISTEMA points the CLI at
 * it. The chain started in initTestCase serves the library, service and round-trip checks, so in
 * verificacoes only check 3 or 4 differs between trees. Each case runs the CLI in text and --json
 * form and compares the five text lines with the verificacoes array. The environment variables are
 * set around each run and unset right after.
 */
#include "TesteDiagnostico.h"

#include "ExecucaoDoCli.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <unistd.h>

namespace {

// Each value adds to the stage before it inside monta; the early returns stop the tree at that
// stage.
enum Arvore { SemEquipamento, SemDriver, NoDoRoot, ModemManagerSemMarca, TudoCerto };

// Creates the parent directories, then writes the file. A failed open fails the test but returns
// only from this helper, so callers check QTest::currentTestFailed.
void escreve(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Uma máquina como o sistema a mostra: o dispositivo USB com a interface, o driver ligado a ela e
// a porta, o nó em /dev (o grupo dele é o deste processo, com o nome que etc/group lhe dá), o
// número do nó, o banco do udev e os processos.
void monta(const QString &raiz, Arvore arvore)
{
    // Every tree, even SemEquipamento, has a root hub usb1 (1d6b:0002) and a /proc/1/comm.
    const QString usb = raiz + QStringLiteral("/sys/bus/usb/devices/");
    QDir().mkpath(usb);
    escreve(usb + "usb1/idVendor", "1d6b\n");
    escreve(usb + "usb1/idProduct", "0002\n");
    escreve(raiz + "/proc/1/comm", "systemd\n");
    if (arvore == SemEquipamento)
        return;
    // Device 1-1 carries the 0525:a4a6 ids the check looks for, and its interface 1-1:1.0 has no
    // driver link yet.
    escreve(usb + "1-1/idVendor", "0525\n");
    escreve(usb + "1-1/idProduct", "a4a6\n");
    QDir().mkpath(usb + "1-1:1.0");
    if (arvore == SemDriver)
        return;
    // A relative link in the sysfs style. From the interface directory, four levels up reach
    // raiz/sys, so the target is sys/bus/usb/drivers/usbserial_generic, the driver name the
    // passing case expects.
    QVERIFY(QFile::link("../../../../bus/usb/drivers/usbserial_generic", usb + "1-1:1.0/driver"));
    QDir().mkpath(usb + "1-1:1.0/ttyUSB0");
    // The major:minor pair 188:0 links the tty to the /dev node and to the udev record c188:0.
    escreve(raiz + "/sys/class/tty/ttyUSB0/dev", "188:0\n");
    escreve(raiz + "/dev/ttyUSB0", QByteArray());
    // NoDoRoot leaves mode 0600, and the later trees get 0660, matching the modes expected in the
    // data rows.
    QFile::setPermissions(raiz + "/dev/ttyUSB0", arvore == NoDoRoot ? QFile::ReadOwner | QFile::WriteOwner
                                                                   : QFile::ReadOwner | QFile::WriteOwner
                                                                         | QFile::ReadGroup | QFile::WriteGroup);
    // The group line uses this process's gid, the group of the node file it just created, so the
    // name given here (root or dialout) is the one the CLI reports.
    escreve(raiz + "/etc/group", (arvore == NoDoRoot ? "root:x:" : "dialout:x:") + QByteArray::number(getgid()) + ":\n");
    if (arvore == NoDoRoot)
        return;
    // A process named ModemManager is present. Only TudoCerto also marks the port with
    // ID_MM_DEVICE_IGNORE=1, the mark ModemManagerSemMarca lacks.
    escreve(raiz + "/proc/812/comm", "ModemManager\n");
    escreve(raiz + "/run/udev/data/c188:0", arvore == TudoCerto ? "E:ID_VENDOR_ID=0525\nE:ID_MM_DEVICE_IGNORE=1\n"
                                                               : "E:ID_VENDOR_ID=0525\n");
}

// Collects each entry's resultado string from verificacoes, in order; a missing field gives an
// empty string.
QStringList resultados(const QJsonObject &json)
{
    QStringList lista;
    for (const QJsonValue &verificacao : json.value("verificacoes").toArray())
        lista << verificacao.toObject().value("resultado").toString();
    return lista;
}

} // namespace

void TesteDiagnostico::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One chain in SAT mode serves every test, and esperaAtender waits until it answers so the
    // connection and ConsultarSAT checks can pass.
    QVERIFY2(m_cadeia.inicia(CadeiaEmTeste::Modo::Sat), qPrintable(m_cadeia.diagnostico()));
    QVERIFY(m_cadeia.esperaAtender());
}

void TesteDiagnostico::verificacoes_data()
{
    QTest::addColumn<int>("arvore");
    QTest::addColumn<int>("saida");
    QTest::addColumn<int>("falha");      // a verificação que falha; 0 nenhuma
    QTest::addColumn<QString>("trecho");  // na linha dela

    // saida is 1 when one check fails and 0 when all pass; trecho is searched in the whole text
    // output.
    QTest::newRow("sem equipamento") << int(SemEquipamento) << 1 << 3
                                     << "FALHA 3. equipamento USB 0525:a4a6: nenhum dispositivo USB 0525:a4a6 presente";
    QTest::newRow("sem driver") << int(SemDriver) << 1 << 3
                                << "presente em /sys/bus/usb/devices/1-1, sem driver. O que fazer: a regra do udev "
                                   "60-zunda-equipamento.rules";
    QTest::newRow("nó do root, 0600") << int(NoDoRoot) << 1 << 3
                                      << "porta /dev/ttyUSB0 (grupo root, modo 0600): o serviço, do grupo dialout, "
                                         "não a abre";
    QTest::newRow("ModemManager sem a marca") << int(ModemManagerSemMarca) << 1 << 4
                                              << "rodando, e a porta ttyUSB0 não está marcada para ele ignorar";
    QTest::newRow("tudo certo") << int(TudoCerto) << 0 << 0 << "OK    3. equipamento USB 0525:a4a6: driver "
                                                               "usbserial_generic, porta /dev/ttyUSB0 (grupo dialout, "
                                                               "modo 0660)";
}

// Cada árvore, em texto e em JSON: o número da verificação que falha, o que fazer, e as
// verificações que não dependem dela (biblioteca, serviço, ida e volta) passando pela cadeia.
void TesteDiagnostico::verificacoes()
{
    QFETCH(int, arvore);
    QFETCH(int, saida);
    QFETCH(int, falha);
    QFETCH(QString, trecho);

    // Each row gets its own subdirectory named by the enum value, so the trees never mix.
    const QString raiz = m_dir.filePath(QString::number(arvore));
    monta(raiz, Arvore(arvore));
    // Stops here when monta failed, because its QVERIFY only returned from the helper.
    if (QTest::currentTestFailed())
        return;
    // Set only for the two runs; unsetting it afterwards keeps it from reaching later tests.
    qputenv("ZUNDA_RAIZ_DO_SISTEMA", QFile::encodeName(raiz));
    const QStringList dir{"--dir", m_dir.filePath("cli")};
    const ExecucaoDoCli texto = ExecucaoDoCli::roda(QStringList{"diagnostico"} + dir);
    const ExecucaoDoCli json = ExecucaoDoCli::roda(QStringList{"diagnostico", "--json"} + dir);
    qunsetenv("ZUNDA_RAIZ_DO_SISTEMA");

    QCOMPARE(texto.saida, saida);
    QCOMPARE(json.saida, saida);
    const QStringList linhas = texto.padrao.split('\n', Qt::SkipEmptyParts);
    // Exactly five non-empty lines, one per check.
    QCOMPARE(linhas.size(), 5);
    QVERIFY2(texto.padrao.contains(trecho), qPrintable(texto.padrao));
    for (int numero = 1; numero <= 5; ++numero) {
        const QString linha = linhas.at(numero - 1);
        // Line n must be check n. Only the failing line has the FALHA prefix and the "O que fazer"
        // hint, and "OK    " is padded to the width of "FALHA ".
        QVERIFY2(linha.startsWith(numero == falha ? "FALHA " : "OK    "), qPrintable(linha));
        QVERIFY2(linha.contains(QStringLiteral(" %1. ").arg(numero)), qPrintable(linha));
        QCOMPARE(linha.contains(". O que fazer: "), numero == falha);
    }
    QVERIFY2(linhas.at(0).contains("carregada de ") && linhas.at(0).contains("libdllsat.so"), qPrintable(linhas.at(0)));
    QVERIFY2(linhas.at(1).contains(" aceita conexão"), qPrintable(linhas.at(1)));
    // Check 5 must report 08000 and an elapsed time in ms.
    QVERIFY2(linhas.at(4).contains(QRegularExpression("^OK    5\\. ConsultarSAT: 08000 - .* em [0-9]+ ms")),
             qPrintable(linhas.at(4)));

    // The JSON must agree with the text: FALHA at the same position, and a top-level resultado of
    // FALHA whenever any check fails.
    QStringList esperados{"OK", "OK", "OK", "OK", "OK"};
    if (falha)
        esperados[falha - 1] = "FALHA";
    QCOMPARE(resultados(json.json()), esperados);
    QCOMPARE(json.json().value("resultado").toString(), QString(falha ? "FALHA" : "OK"));
}

// A biblioteca nomeada que não existe: só ela é tentada, e a linha diz qual e por quê.
void TesteDiagnostico::bibliotecaNomeadaQueFalta()
{
    // A driver path that is never created.
    const QString faltando = m_dir.filePath("fabricante/libsat.so");
    // A full TudoCerto tree, so only the library is missing.
    monta(m_dir.filePath("biblioteca"), TudoCerto);
    qputenv("ZUNDA_RAIZ_DO_SISTEMA", QFile::encodeName(m_dir.filePath("biblioteca")));
    qputenv("ZUNDA_DRIVER", QFile::encodeName(faltando));
    const ExecucaoDoCli peloAmbiente = ExecucaoDoCli::roda({"diagnostico", "--dir", m_dir.filePath("cli")});
    // Unset before the --driver run, so each source of the path is tried on its own.
    qunsetenv("ZUNDA_DRIVER");
    const ExecucaoDoCli pelaOpcao =
        ExecucaoDoCli::roda({"diagnostico", "--driver", faltando, "--dir", m_dir.filePath("cli")});
    // A chave do ZUNDA.ini, que o Zunda também lê.
    escreve(m_dir.filePath("ini/ZUNDA.ini"), "[DRIVER]\nArquivo=" + QFile::encodeName(faltando) + "\n");
    const ExecucaoDoCli peloIni = ExecucaoDoCli::roda({"diagnostico", "--dir", m_dir.filePath("ini")});
    qunsetenv("ZUNDA_RAIZ_DO_SISTEMA");

    // Each of the three sources (ZUNDA_DRIVER, --driver, the ini's Arquivo key) must make check 1
    // fail naming only that path and never libmfe.so. Check 5 must fail as well.
    for (const ExecucaoDoCli &execucao : {peloAmbiente, pelaOpcao, peloIni}) {
        QCOMPARE(execucao.saida, 1);
        const QString primeira = execucao.padrao.section('\n', 0, 0);
        QVERIFY2(primeira.startsWith("FALHA 1. biblioteca do driver: nenhuma carregou; tentadas: " + faltando + " ("),
                 qPrintable(primeira));
        QVERIFY2(!primeira.contains("libmfe.so"), qPrintable(primeira));
        QVERIFY2(execucao.padrao.section('\n', 4, 4).startsWith("FALHA 5. ConsultarSAT: "), qPrintable(execucao.padrao));
    }
}

void TesteDiagnostico::raizQueNaoExisteNaoRoda()
{
    // A root directory that was never created must give exit 3 and a stderr message, distinct from
    // exit 1 for failed checks.
    qputenv("ZUNDA_RAIZ_DO_SISTEMA", QFile::encodeName(m_dir.filePath("nao-existe")));
    const ExecucaoDoCli execucao = ExecucaoDoCli::roda({"diagnostico", "--dir", m_dir.filePath("cli")});
    qunsetenv("ZUNDA_RAIZ_DO_SISTEMA");
    QCOMPARE(execucao.saida, 3);
    QVERIFY2(execucao.erro.contains("o diagnóstico não pôde rodar"), qPrintable(execucao.erro));
}
