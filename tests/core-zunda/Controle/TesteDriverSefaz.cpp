/*
 * Tests DriverSefaz, which resolves a shared library when a call is made and forwards each export
 * call to it. When nothing loads, it returns a fixed failure text. It prefers libdllsat.so over
 * libmfe.so in the application directory, unless a single file was named with defineArquivo.
 * BibliotecaDeTeste copies a scriptable test library into temporary directories, sets its replies
 * and reads the calls it recorded, while LogDeTeste captures log entries. The session counter's
 * wraparound is checked here too.
 */
#include "TesteDriverSefaz.h"

#include "BibliotecaDeTeste.h"
#include "ContadorDeSessoes.h"
#include "DriverSefaz.h"
#include "LogDeTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Exact text that every export returns when no library could be loaded; it is compared verbatim.
const QString textoDeFalha = QStringLiteral("Não foi possível carregar o Driver SAT\nSerá que você o instalou?\n"
                                            "Por favor, verifique se o Driver SAT\nfoi instalado corretamente.");

// The file name given decides which candidate the copy counts as, such as libdllsat.so or
// libmfe.so.
void instala(const QString &origem, const QTemporaryDir &dir, const QString &nome)
{
    QVERIFY(QFile::copy(origem, dir.filePath(nome)));
}

// Todas as exportações, na ordem da tabela de chamadas.
QStringList respostasDeTodas(DriverSefaz &driver)
{
    // Calls 18 exports once with placeholder arguments, so callers can check that every entry
    // point behaves the same when no library is loaded.
    return {QString::fromUtf8(driver.AtivarSAT(1, 1, "c", "n", 35)),
            QString::fromUtf8(driver.ComunicarCertificadoICPBRASIL(1, "c", "x")),
            QString::fromUtf8(driver.EnviarDadosVenda(1, "c", "x")),
            QString::fromUtf8(driver.CancelarUltimaVenda(1, "c", "k", "x")),
            QString::fromUtf8(driver.ConsultarSAT(1)),
            QString::fromUtf8(driver.TesteFimAFim(1, "c", "x")),
            QString::fromUtf8(driver.ConsultarStatusOperacional(1, "c")),
            QString::fromUtf8(driver.ConsultarStatusOperacionalMFE(1, "c")),
            QString::fromUtf8(driver.ConsultarNumeroSessao(1, "c", 2)),
            QString::fromUtf8(driver.ConfigurarInterfaceDeRede(1, "c", "x")),
            QString::fromUtf8(driver.ConfigurarInterfaceDeRedeMFE(1, "c", "x")),
            QString::fromUtf8(driver.AssociarAssinatura(1, "c", "n", "a")),
            QString::fromUtf8(driver.AtualizarSoftwareSAT(1, "c")),
            QString::fromUtf8(driver.ExtrairLogs(1, "c")),
            QString::fromUtf8(driver.BloquearSAT(1, "c")),
            QString::fromUtf8(driver.DesbloquearSAT(1, "c")),
            QString::fromUtf8(driver.TrocarCodigoDeAtivacao(1, "c", 1, "n", "n")),
            QString::fromUtf8(driver.ReiniciarMFE(1, "c"))};
}

} // namespace

void TesteDriverSefaz::sessoesComecamEm1EVoltamA1()
{
    ContadorDeSessoes sessoes;
    QCOMPARE(sessoes.proxima(), 1);
    QCOMPARE(sessoes.proxima(), 2);
    int ultima = 2;
    // Draw numbers until 999999 is returned; the next call must wrap to 1, not go to 1000000.
    while (ultima < 999999)
        ultima = sessoes.proxima();
    QCOMPARE(sessoes.proxima(), 1);
    QCOMPARE(sessoes.proxima(), 2);
}

void TesteDriverSefaz::semDriverTodaChamadaDaOTextoDeFalha()
{
    LogDeTeste log;
    QTemporaryDir vazio;
    DriverSefaz driver(vazio.path());

    const QStringList respostas = respostasDeTodas(driver);
    QCOMPARE(respostas.size(), 18);
    for (const QString &resposta : respostas)
        QCOMPARE(resposta, textoDeFalha);
    // Uma linha só, com cada arquivo tentado e o motivo.
    const auto entradas = log.entradas();
    // After 18 failed calls there is still one level-3 entry: the failure is logged once, with the
    // full path of libdllsat.so and then libmfe.so, each followed by a reason in parentheses.
    QCOMPARE(entradas.size(), 1);
    QCOMPARE(entradas[0].nivel, 3);
    QVERIFY2(entradas[0].mensagem.startsWith("[DriverSefaz] Nenhum driver carregado; tentados: " + vazio.filePath("libdllsat.so") + " ("),
             qPrintable(entradas[0].mensagem));
    QVERIFY(entradas[0].mensagem.contains("; libmfe.so ("));
    // An empty path means no library is loaded.
    QCOMPARE(driver.arquivoCarregado(), QString());
}

void TesteDriverSefaz::arquivoNomeadoEhOUnicoTentado()
{
    LogDeTeste log;
    QTemporaryDir aplicacao, fabricante;
    instala(BibliotecaDeTeste::caminhoNaAplicacao(), fabricante, "libsat-do-fabricante.so.1");

    // Nem o diretório da aplicação nem a busca do sistema entram quando um arquivo é nomeado,
    // também quando ele falta.
    DriverSefaz semArquivo(aplicacao.path());
    semArquivo.defineArquivo(fabricante.filePath("nao-existe.so"));
    QCOMPARE(QString::fromUtf8(semArquivo.ConsultarSAT(1)), textoDeFalha);
    // A named file that is missing gives exactly one recorded attempt, that file, and no fallback.
    QCOMPARE(semArquivo.tentativasQueFalharam().size(), 1);
    QVERIFY(semArquivo.tentativasQueFalharam().first().startsWith(fabricante.filePath("nao-existe.so") + " ("));

    DriverSefaz driver(aplicacao.path());
    driver.defineArquivo(fabricante.filePath("libsat-do-fabricante.so.1"));
    // Replies can be scripted after defineArquivo, because the library is only loaded at the first
    // call.
    BibliotecaDeTeste doFabricante(fabricante.filePath("libsat-do-fabricante.so.1"));
    doFabricante.responde("ConsultarSAT", "000002|08000|SAT em operação||");
    QCOMPARE(QString::fromUtf8(driver.ConsultarSAT(2)), QString("000002|08000|SAT em operação||"));
    QCOMPARE(driver.arquivoCarregado(), fabricante.filePath("libsat-do-fabricante.so.1"));
    // The load is logged at level 3 with the full path of the named file.
    QVERIFY(log.contem(3, "[DriverSefaz] Carregando driver de " + fabricante.filePath("libsat-do-fabricante.so.1")));
}

void TesteDriverSefaz::mfeInstaladoDepoisEhAchadoDllsatNao()
{
    LogDeTeste log;
    QTemporaryDir dir;
    DriverSefaz driver(dir.path());
    // The driver is built on an empty directory, so this first call fails and uses up the full
    // candidate search.
    QCOMPARE(QString::fromUtf8(driver.ConsultarSAT(1)), textoDeFalha);

    // Depois da primeira tentativa só o último candidato é tentado de novo.
    instala(BibliotecaDeTeste::caminhoNaAplicacao(), dir, "libdllsat.so");
    // libdllsat.so installed after the first attempt is not tried, so this call still fails.
    QCOMPARE(QString::fromUtf8(driver.ConsultarSAT(2)), textoDeFalha);

    instala(BibliotecaDeTeste::caminhoNaAplicacao(), dir, "libmfe.so");
    BibliotecaDeTeste mfe(dir.filePath("libmfe.so"));
    mfe.responde("ConsultarSAT", "000003|08000|SAT em operação||");
    QCOMPARE(QString::fromUtf8(driver.ConsultarSAT(3)), QString("000003|08000|SAT em operação||"));
    // Only call 3 reached libmfe.so, which confirms that call 2 never got to any library.
    QCOMPARE(mfe.chamadas(), (QVector<QStringList>{{"ConsultarSAT", "3"}}));
}

void TesteDriverSefaz::dllsatTemPreferencia()
{
    LogDeTeste log;
    QTemporaryDir dir;
    instala(BibliotecaDeTeste::caminhoNaAplicacao(), dir, "libmfe.so");
    instala(BibliotecaDeTeste::caminhoNaAplicacao(), dir, "libdllsat.so");
    DriverSefaz driver(dir.path());

    driver.ConsultarSAT(1);
    driver.ConsultarSAT(2);
    // Temporary BibliotecaDeTeste objects on each path read the calls recorded for that file: both
    // calls went to libdllsat.so.
    QCOMPARE(BibliotecaDeTeste(dir.filePath("libdllsat.so")).chamadas().size(), 2);
    QCOMPARE(BibliotecaDeTeste(dir.filePath("libmfe.so")).chamadas().size(), 0);

    // A carga é registrada uma vez só.
    const auto entradas = log.entradas();
    // Two calls give only two entries, a level-3 "Carregando" line with context loadDLL and a
    // level-1 confirmation, so the second call logs nothing.
    QCOMPARE(entradas.size(), 2);
    QCOMPARE(entradas[0].nivel, 3);
    QCOMPARE(entradas[0].contexto, QString("loadDLL"));
    QCOMPARE(entradas[0].mensagem, "[DriverSefaz] Carregando driver de " + dir.filePath("libdllsat.so"));
    QCOMPARE(entradas[1].nivel, 1);
    QCOMPARE(entradas[1].mensagem, QString("m_library loaded"));
}

void TesteDriverSefaz::argumentosChegamIntactos()
{
    LogDeTeste log;
    QTemporaryDir dir;
    instala(BibliotecaDeTeste::caminhoNaAplicacao(), dir, "libdllsat.so");
    DriverSefaz driver(dir.path());
    BibliotecaDeTeste biblioteca(dir.filePath("libdllsat.so"));
    biblioteca.responde("TrocarCodigoDeAtivacao", "000009|18000|Código alterado||");

    // UTF-8 text with a pipe, a newline and markup, together with a negative integer, must reach
    // the library byte for byte.
    const QByteArray atual = QStringLiteral("ação|\n<x/>").toUtf8();
    const char *resposta = driver.TrocarCodigoDeAtivacao(9, atual.constData(), -2, "novo", "conf");
    QCOMPARE(QString::fromUtf8(resposta), QString("000009|18000|Código alterado||"));
    QCOMPARE(biblioteca.ultimaChamada(),
             (QStringList{"TrocarCodigoDeAtivacao", "9", "ação|\n<x/>", "-2", "novo", "conf"}));
}

void TesteDriverSefaz::exportacaoAusenteRespondeNulo()
{
    LogDeTeste log;
    QTemporaryDir dir;
    // DRIVER_INCOMPLETO is a build-time path to a library that lacks some exports.
    instala(QStringLiteral(DRIVER_INCOMPLETO), dir, "libdllsat.so");
    DriverSefaz driver(dir.path());
    BibliotecaDeTeste(dir.filePath("libdllsat.so")).responde("BloquearSAT", "000002|16000|Bloqueado||");

    // A missing export gives nullptr, not the failure text, while the exports that are present
    // keep working.
    QVERIFY(driver.ReiniciarMFE(1, "codigo12") == nullptr);
    QCOMPARE(QString::fromUtf8(driver.BloquearSAT(2, "codigo12")), QString("000002|16000|Bloqueado||"));
}
