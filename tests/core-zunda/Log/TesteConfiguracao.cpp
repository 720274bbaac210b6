/*
 * Tests `Configuracao` against `ZUNDA.ini` in temporary directories while `LogDeTeste` captures
 * the log. It covers default reads logged at level 2, writes under their section, secret values
 * masked in the log, the file limited to its owner once a secret is written, and logged failures
 * when the file cannot be written. For the kill test this same binary is relaunched with an
 * environment variable set. The child then writes three keys per generation without end until the
 * parent kills it and checks that all three still match.
 */
#include "TesteConfiguracao.h"

#include "Configuracao.h"
#include "LogDeTeste.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QDir>
#include <QtTest>

namespace {

// When this variable is set, the process is the writer child, and the variable's value is the
// directory it writes in.
const char *const variavelFilho = "TESTE_CONFIGURACAO_FILHO";

// Returns an empty string when the file cannot be opened.
QString conteudo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(arquivo.readAll());
}

// O ini lido do disco a cada vez, sem o cache de arquivos do QSettings deste processo.
QMap<QString, QString> valoresDoIni(const QString &caminho)
{
    QMap<QString, QString> valores;
    // Sections are ignored, so equal keys from different sections overwrite each other. The value
    // is everything after the first `=`.
    for (const QString &linha : conteudo(caminho).split(QLatin1Char('\n')))
        if (linha.contains(QLatin1Char('=')))
            valores.insert(linha.section(QLatin1Char('='), 0, 0), linha.section(QLatin1Char('='), 1));
    return valores;
}

// The three keys written together in each generation. The kill test requires that they always hold
// the same value.
const QStringList chavesDoConjunto{"ChaveCodigoAtivacao", "CodigoAtivacao", "ConfirmeCodigoAtivacao"};

// True only when no group or other permission bit is set.
bool soDoDono(const QString &caminho)
{
    const auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFile::permissions(caminho) & outros) == 0;
}

// A failed `QVERIFY` returns from this helper only, and the calling test keeps running.
void gravaIni(const QString &caminho, const QByteArray &texto)
{
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(texto);
}

} // namespace

void TesteConfiguracao::ausenteDaOPadraoEmNivel2()
{
    LogDeTeste log;
    QTemporaryDir dir;
    Configuracao configuracao(PerfilDeExecucao::zunda(dir.path()));

    QCOMPARE(configuracao.obtemParametroString("CADASTRO", "CodigoAtivacao", ""), QString());
    // An empty default leaves two spaces between `=` and `(DEFAULT)`.
    QVERIFY(log.contem(2, "Param [CADASTRO]CodigoAtivacao =  (DEFAULT)"));
    QCOMPARE(configuracao.obtemParametroInt("REDE", "Porta", 9012), 9012);
    QVERIFY(log.contem(2, "Param [REDE]Porta = 9012 (DEFAULT)"));
    QVERIFY2(!QFile::exists(configuracao.caminho()), "a leitura não cria o arquivo");
}

void TesteConfiguracao::valorEscritoFicaSobASecao()
{
    LogDeTeste log;
    QTemporaryDir dir;
    {
        Configuracao configuracao(PerfilDeExecucao::zunda(dir.path()));
        configuracao.atualizaParametroString("VINCULACAO", "CNPJ", "16716114000172");
        QVERIFY(log.contem(0, "Atualizacao de parametro [VINCULACAO]CNPJ = 16716114000172"));
    }
    const QString caminho = dir.filePath("ZUNDA.ini");
    QVERIFY(conteudo(caminho).contains("[VINCULACAO]\nCNPJ=16716114000172\n"));
    QVERIFY(soDoDono(caminho));

    Configuracao outra(PerfilDeExecucao::zunda(dir.path()));
    QCOMPARE(outra.obtemParametroString("VINCULACAO", "CNPJ", "x"), QString("16716114000172"));
    // A value read from the file is logged at level 0, with a trailing space where `(DEFAULT)`
    // would go.
    QVERIFY(log.contem(0, "Param [VINCULACAO]CNPJ = 16716114000172 "));

    outra.atualizaParametroString("CADASTRO", "CodigoAtivacao", "12345678");
    QVERIFY(soDoDono(caminho));
}

void TesteConfiguracao::codigoDeAtivacaoNaoApareceNoLog()
{
    LogDeTeste log;
    QTemporaryDir dir;
    Configuracao configuracao(PerfilDeExecucao::zunda(dir.path()));
    configuracao.atualizaParametroString("CADASTRO", "CodigoAtivacao", "segredo123");
    configuracao.atualizaParametroString("CADASTRO", "ConfirmeCodigoAtivacao", "segredo123");
    QCOMPARE(configuracao.obtemParametroString("CADASTRO", "CodigoAtivacao", ""), QString("segredo123"));
    QCOMPARE(configuracao.obtemParametroString("CADASTRO", "ConfirmeCodigoAtivacao", ""), QString("segredo123"));

    // The masked value is eight asterisks whatever its length: `"segredo123"` has 10 characters.
    QVERIFY(!log.algumaContem("segredo123"));
    QVERIFY(log.contem(0, "Atualizacao de parametro [CADASTRO]CodigoAtivacao = ********"));
    QVERIFY(log.contem(0, "Param [CADASTRO]ConfirmeCodigoAtivacao = ******** "));
    // A secret default value is masked too, at level 2.
    configuracao.obtemParametroString("CADASTRO", "CodigoPadrao", "fabrica77");
    QVERIFY(log.contem(2, "Param [CADASTRO]CodigoPadrao = ******** (DEFAULT)"));
    QVERIFY(!log.algumaContem("fabrica77"));
    // A chave da cifra dos códigos guardados vale tanto quanto eles.
    configuracao.atualizaParametroString("CADASTRO", "ChaveCodigoAtivacao", "918273645");
    configuracao.obtemParametroString("CADASTRO", "ChaveCodigoAtivacao", "");
    QVERIFY(!log.algumaContem("918273645"));
    // Only the log is masked. The file holds the value in plain text.
    QVERIFY(conteudo(configuracao.caminho()).contains("CodigoAtivacao=segredo123\n"));
}

// Each row gives the ini text, the expected integer and string reads, and the level of both log
// entries. A non-numeric value reads as 0, not as the default, while the marker value reads like a
// missing key.
void TesteConfiguracao::leituras_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("inteiro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("nivelDoLog");

    QTest::newRow("número") << QByteArray("[S]\nK=42\n") << 42 << "42" << 0;
    QTest::newRow("não numérico lê 0") << QByteArray("[S]\nK=abc\n") << 0 << "abc" << 0;
    QTest::newRow("marca de ausente") << QByteArray("[S]\nK=!12@#8!\n") << -7 << "padrão" << 2;
    QTest::newRow("chave ausente") << QByteArray("[S]\nOutra=1\n") << -7 << "padrão" << 2;
    QTest::newRow("outra seção") << QByteArray("[T]\nK=1\n") << -7 << "padrão" << 2;
}

void TesteConfiguracao::leituras()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, inteiro);
    QFETCH(QString, texto);
    QFETCH(int, nivelDoLog);

    LogDeTeste log;
    QTemporaryDir dir;
    gravaIni(dir.filePath("ZUNDA.ini"), ini);
    Configuracao configuracao(PerfilDeExecucao::zunda(dir.path()));

    QCOMPARE(configuracao.obtemParametroInt("S", "K", -7), inteiro);
    QCOMPARE(configuracao.obtemParametroString("S", "K", "padrão"), texto);
    // One entry per read, both from the `"Configuracao"` context.
    QCOMPARE(log.entradas().size(), 2);
    for (const LogDeTeste::Entrada &entrada : log.entradas()) {
        QCOMPARE(entrada.nivel, nivelDoLog);
        QCOMPARE(entrada.contexto, QString("Configuracao"));
    }
}

void TesteConfiguracao::iniSemEscritaNaoTrava()
{
    LogDeTeste log;
    QTemporaryDir dir;
    QFile bloqueio(dir.filePath("arquivo"));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    // A regular file is passed as the directory, so the ini cannot be created under it. The write
    // fails, the read falls back to the default and the file stays at 0 bytes.
    Configuracao configuracao(PerfilDeExecucao::zunda(bloqueio.fileName()));
    configuracao.atualizaParametroString("CADASTRO", "CodigoAtivacao", "12345678");
    QCOMPARE(configuracao.obtemParametroString("S", "K", "padrão"), QString("padrão"));
    QCOMPARE(bloqueio.size(), 0);
    // A falha aparece no log, e nada diz que o valor foi guardado.
    QVERIFY(log.contem(3, QString("Falha gravando parametro [CADASTRO]CodigoAtivacao em %1/ZUNDA.ini")
                              .arg(bloqueio.fileName())));
    QVERIFY(!log.algumaContem("Atualizacao de parametro"));
}

// O CodigoPadrao posto à mão num ini com a permissão padrão: ao receber um segredo, o arquivo
// fica só do dono; um valor comum não muda a permissão de ninguém.
void TesteConfiguracao::segredoDeixaOIniSoDoDono()
{
    LogDeTeste log;
    QTemporaryDir dir;
    const QString caminho = dir.filePath("ZUNDA.ini");
    gravaIni(caminho, "[CADASTRO]\nCodigoPadrao=fabrica77\n");
    // Owner read and write, group read, other read.
    const auto comum = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(caminho, comum));
    Configuracao configuracao(PerfilDeExecucao::zunda(dir.path()));
    configuracao.atualizaParametroString("VINCULACAO", "CNPJ", "16716114000172");
    QCOMPARE(QFile::permissions(caminho) & comum, comum);
    // Writing the secret keys makes the file owner-only while keeping the entries already in it.
    configuracao.atualizaParametros("CADASTRO", {{"ChaveCodigoAtivacao", "1"}, {"CodigoAtivacao", "cifrado"}});
    QVERIFY(soDoDono(caminho));
    QVERIFY(conteudo(caminho).contains("CodigoPadrao=fabrica77\n"));
}

bool TesteConfiguracao::ehProcessoFilho()
{
    return qEnvironmentVariableIsSet(variavelFilho);
}

int TesteConfiguracao::executaProcessoFilho()
{
    const QString diretorio = qEnvironmentVariable(variavelFilho);
    Configuracao configuracao(PerfilDeExecucao::zunda(diretorio));
    // Continua da geração que a rodada anterior deixou: a espera do pai é por gerações novas.
    const int ultima = valoresDoIni(QDir(diretorio).filePath("ZUNDA.ini")).value("CodigoAtivacao").toInt();
    // Has no exit: the loop ends only when the parent kills the process. Each generation writes
    // all three keys in one `atualizaParametros` call.
    for (int geracao = ultima + 1;; ++geracao) {
        QList<QPair<QString, QString>> valores;
        for (const QString &chave : chavesDoConjunto)
            valores << qMakePair(chave, QString::number(geracao));
        configuracao.atualizaParametros("CADASTRO", valores);
    }
}

// Morto a qualquer momento no meio das gravações, o ini tem o conjunto inteiro de uma geração só.
void TesteConfiguracao::gravacaoConjuntaSobreviveAoKill()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("ZUNDA.ini");
    // A new child for each of 20 rounds, all sharing one directory, so generations keep rising
    // across rounds.
    for (int rodada = 0; rodada < 20; ++rodada) {
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(variavelFilho, dir.path());
        filho.setProcessEnvironment(ambiente);
        // Relaunches this test binary with no arguments. With the variable set, `ehProcessoFilho`
        // reports true in the child.
        filho.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(filho.waitForStarted());
        // Espera o filho gravar umas gerações nesta rodada, um número diferente a cada rodada.
        const int antes = valoresDoIni(caminho).value("CodigoAtivacao").toInt();
        // Waits, for up to 60 s, until the generation exceeds `antes + rodada % 3`. For example,
        // round 4 needs at least 2 new generations, so the kill point shifts from round to round.
        QTRY_VERIFY_WITH_TIMEOUT(valoresDoIni(caminho).value("CodigoAtivacao").toInt() > antes + rodada % 3, 60000);
        // On Unix, `kill` sends SIGKILL, so the child cannot finish the write in progress.
        filho.kill();
        QVERIFY(filho.waitForFinished());

        const QMap<QString, QString> lido = valoresDoIni(caminho);
        const QString geracao = lido.value("ChaveCodigoAtivacao");
        // Some generation must be on disk, and each of the three keys must hold exactly that
        // generation.
        QVERIFY(!geracao.isEmpty());
        for (const QString &chave : chavesDoConjunto)
            QCOMPARE(lido.value(chave), geracao);
    }
}
