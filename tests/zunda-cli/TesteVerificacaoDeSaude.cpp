/*
 * Tests the health check. Each row builds a pipe-separated operational-state reply from a fixed
 * list of 28 fields and passes it through the state interpreter and VerificacaoDeSaude, inside a
 * temporary working directory. The row then checks the exit code, the single output line and,
 * through an independent range evaluator, that the performance data imply the level expected from
 * the numbers alone. Prometheus output is checked twice: by its own line rules, where HELP and
 * TYPE must come before each sample, and by piping it to the Python client parser and matching the
 * samples it prints.
 */
#include "TesteVerificacaoDeSaude.h"

#include "InterpretadorDeEstado.h"
#include "VerificacaoDeSaude.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Every expected day and hour count in the rows is computed from this fixed instant, and field 18
// of the reply reports it as the equipment's time, so the counts do not depend on the real clock.
const QDateTime agora(QDate(2026, 6, 10), QTime(12, 0, 0));

// Fourteen digits, year down to second, the form of the timestamp fields; fourteen zeros stand for
// a field that was never set.
QString carimbo(const QDateTime &quando)
{
    return quando.toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Estado de um SAT em operação, com os campos que o teste troca por posição (contada de 1).
QString estado(const QHash<int, QString> &trocas = {}, int campos = 28)
{
    // Positions used by the rows: 16 and 17 are total and used memory (260 MB of 4 GB is about
    // 6%), 18 is the current time, 22 the first pending key (all zeros means none), 24 the last
    // transmission and 25 the last communication (both an hour ago, so transmissao_horas=1), 26
    // and 27 the activation and expiry fields (1666 days ahead), and 28 the block state.
    QStringList valores{"123456", "10000", "Resposta com Sucesso", "", "", "900004019", "DHCP", "010.000.000.108",
                        "02:f4:bf:5b:7b:fb", "255.255.255.000", "010.000.000.001", "010.000.000.001",
                        "008.008.008.008", "CONECTADO", "ALTO", "4 GB", "260 MB", carimbo(agora), "01.00.00", "00.07",
                        "", QString(44, '0'), QString(44, '0'), carimbo(agora.addSecs(-3600)),
                        carimbo(agora.addSecs(-3600)), "20260101", "20310101", "0"};
    // Padding lets the MF-e row ask for 58 fields and set field 58; a key in `trocas` beyond
    // `campos` would index past the list.
    while (valores.size() < campos)
        valores << QString();
    // Keys count from 1, so key 27 replaces valores[26].
    for (auto troca = trocas.cbegin(); troca != trocas.cend(); ++troca)
        valores[troca.key() - 1] = troca.value();
    // Empty fields stay as empty slots between pipes, so positions never shift.
    return valores.join(QLatin1Char('|'));
}

// Uma faixa de alerta dos plugins de monitoração, lida com rigor: [@][início:][fim], o início
// "~" é menos infinito, o fim vazio é mais infinito, sem ":" o início é 0. Alerta fora da faixa;
// com "@", dentro dela.
struct Faixa
{
    // With "@" the alert is inside the range, without it outside.
    bool invertida = false;
    double inicio = 0;
    double fim = std::numeric_limits<double>::infinity();

    // Fills `faixa` and returns false for anything outside the grammar. Examples: "30:" gives 30
    // to +infinity, so it alerts below 30; "24" gives 0 to 24; "~:5" gives -infinity to 5. A range
    // whose start exceeds its end, such as "10:5", is rejected by the last comparison.
    static bool le(const QString &texto, Faixa *faixa)
    {
        static const QRegularExpression sintaxe(
            QStringLiteral("^(@)?(?:(~|[-+]?[0-9]+(?:\\.[0-9]+)?):)?([-+]?[0-9]+(?:\\.[0-9]+)?)?$"));
        const QRegularExpressionMatch lido = sintaxe.match(texto);
        const bool comDoisPontos = texto.contains(QLatin1Char(':'));
        // The regex also matches "" and "@" alone; with no colon, an empty end group rejects them,
        // while "5:" and "~:" remain valid because the colon is there.
        if (texto.isEmpty() || !lido.hasMatch() || (!comDoisPontos && lido.captured(3).isEmpty()))
            return false;
        faixa->invertida = !lido.captured(1).isEmpty();
        faixa->inicio = lido.captured(2) == QLatin1String("~") ? -std::numeric_limits<double>::infinity()
                                                               : lido.captured(2).toDouble();
        // An empty end keeps the +infinity default.
        if (!lido.captured(3).isEmpty())
            faixa->fim = lido.captured(3).toDouble();
        return faixa->inicio <= faixa->fim;
    }

    bool alerta(double valor) const
    {
        // Both bounds are inclusive, so a value equal to a threshold does not alert:
        // certificado_dias=30 against "30:" and memoria=80 against "80" both stay at level 0.
        const bool dentro = valor >= inicio && valor <= fim;
        return invertida ? dentro : !dentro;
    }
};

// O nível que os dados de desempenho dizem por si: 2 se algum valor sai da faixa crítica, 1 da
// de aviso. Falha o teste com qualquer coisa fora da sintaxe.
int nivelDosDados(const QString &linha)
{
    // Everything after the first " | " is the performance data; a line without one yields an empty
    // string and level 0.
    const QString dados = linha.section(QStringLiteral(" | "), 1);
    // One metric: label=value, an optional unit, then up to four ";"-separated fields (warning,
    // critical, minimum, maximum).
    static const QRegularExpression medida(QStringLiteral(
        "^([^=' ]+)=([-+]?[0-9]+(?:\\.[0-9]+)?)(s|ms|us|%|B|KB|MB|GB|TB|c)?((?:;[^;]*){0,4})$"));
    static const QRegularExpression numeroOuNada(QStringLiteral("^([-+]?[0-9]+(?:\\.[0-9]+)?)?$"));
    int nivel = 0;
    for (const QString &texto : dados.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch lido = medida.match(texto);
        if (!lido.hasMatch()) {
            QTest::qFail(qPrintable(QStringLiteral("dado de desempenho fora da sintaxe: ") + texto), __FILE__, __LINE__);
            return -1;
        }
        const double valor = lido.captured(2).toDouble();
        // mid(1) drops the leading ";". With no thresholds at all, the split yields one empty
        // field, which is accepted and ignored.
        const QStringList campos = lido.captured(4).mid(1).split(QLatin1Char(';'));
        for (int indice = 0; indice < campos.size(); ++indice) {
            Faixa faixa;
            const QString campo = campos.at(indice);
            // Fields 0 and 1 are ranges; fields 2 and 3 are plain numbers or empty.
            const bool valido = indice >= 2 ? numeroOuNada.match(campo).hasMatch()
                                            : campo.isEmpty() || Faixa::le(campo, &faixa);
            if (!valido) {
                QTest::qFail(qPrintable(QStringLiteral("faixa inválida em ") + texto), __FILE__, __LINE__);
                return -1;
            }
            // The warning field gives 1 and the critical field gives 2, and the highest level
            // wins. Example: certificado_dias=20;30:;7: is outside 30:+infinity (1) and inside
            // 7:+infinity (no alert), so the result is 1.
            if (indice < 2 && !campo.isEmpty() && faixa.alerta(valor))
                nivel = std::max(nivel, indice + 1);
        }
    }
    return nivel;
}

} // namespace

// nivelDosNumeros is the level the performance data alone should imply. It differs from saida when
// the status comes from something outside the numbers: a block, no reply, a refusal or an
// unreadable field.
void TesteVerificacaoDeSaude::avalia_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<int>("pendentesAviso");
    QTest::addColumn<int>("saida");
    QTest::addColumn<int>("nivelDosNumeros");
    QTest::addColumn<QString>("linha");

    // Expiry string for field 27, `dias` days after the fixed date.
    const auto vence = [](int dias) { return agora.date().addDays(dias).toString("yyyyMMdd"); };
    const int padrao = VerificacaoDeSaude::Limites().pendentesAviso;
    // The value that switches the pending-sales warning off.
    const int desligado = VerificacaoDeSaude::desligado;
    QTest::newRow("em operação") << estado() << padrao << 0 << 0
                                 << "ZUNDA OK - equipamento em operação | certificado_dias=1666;30:;7: "
                                    "transmissao_horas=1;24;72;0 pendentes=0;0;;0 memoria=6%;80;90;0;100";
    QTest::newRow("certificado a 30 dias") << estado({{27, vence(30)}}) << padrao << 0 << 0 << "certificado_dias=30;";
    QTest::newRow("certificado perto do fim") << estado({{27, vence(20)}}) << padrao << 1 << 1
                                              << "ZUNDA WARNING - certificado vence em 20 dias |";
    QTest::newRow("certificado a 7 dias") << estado({{27, vence(7)}}) << padrao << 1 << 1 << "certificado vence em 7 dias";
    QTest::newRow("certificado a 6 dias") << estado({{27, vence(6)}}) << padrao << 2 << 2 << "certificado vence em 6 dias";
    QTest::newRow("certificado vencido") << estado({{27, "20260101"}}) << padrao << 2 << 2
                                         << "certificado vence em -160 dias";
    // 24 hours equals the warning threshold, and since bounds are inclusive the row stays OK.
    QTest::newRow("transmissão há 24 horas") << estado({{24, carimbo(agora.addSecs(-24 * 3600))}}) << padrao << 0 << 0
                                             << "transmissao_horas=24;24;72;0";
    // 72 hours is past warning but equals critical, so it is a warning; 73 hours in the next row
    // is critical.
    QTest::newRow("transmissão há 72 horas") << estado({{24, carimbo(agora.addDays(-3))}}) << padrao << 1 << 1
                                             << "última transmissão à Sefaz há 72 horas";
    QTest::newRow("transmissão há 73 horas") << estado({{24, carimbo(agora.addSecs(-73 * 3600))}}) << padrao << 2 << 2
                                             << "última transmissão à Sefaz há 73 horas";
    // Antes da primeira venda (campo zerado), vale a última comunicação.
    QTest::newRow("sem venda ainda") << estado({{24, QString(14, '0')}}) << padrao << 0 << 0
                                     << "transmissao_horas=1;24;72;0";
    // 3.8 GB of 4 GB is 95%, above the critical 90.
    QTest::newRow("memória quase cheia") << estado({{17, "3,8 GB"}}) << padrao << 2 << 2 << "memória 95% usada";
    QTest::newRow("memória a 80%") << estado({{16, "1000 KB"}, {17, "800 KB"}}) << padrao << 0 << 0
                                   << "memoria=80%;80;90;0;100";
    // 850 KB of 1000 KB is 85%, between the warning at 80 and the critical at 90.
    QTest::newRow("memória em KB") << estado({{16, "1000 KB"}, {17, "850 KB"}}) << padrao << 1 << 1
                                   << "memoria=85%;80;90;0;100";
    const QString umPendente = QStringLiteral("35260661099008000141599000040190000011234567");
    QTest::newRow("SAT com pendentes") << estado({{22, umPendente}}) << padrao << 1 << 1
                                       << "1 CF-e pendentes de transmissão";
    // The same pending key as the previous row, but with the warning off: the count is reported
    // with empty thresholds and the exit code is 0.
    QTest::newRow("pendentes com o aviso desligado") << estado({{22, umPendente}}) << desligado << 0 << 0
                                                     << "pendentes=1;;;0";
    // The MF-e reply is 58 fields long, and its pending count is field 58.
    QTest::newRow("MF-e com pendentes") << estado({{58, "3"}}, 58) << padrao << 1 << 1 << "3 CF-e pendentes";
    // The block makes the exit code 2, but only the certificate appears in the data, so the
    // numbers imply 1.
    QTest::newRow("bloqueado pela Sefaz") << estado({{28, "1"}, {27, vence(20)}}) << padrao << 2 << 1
                                          << "ZUNDA CRITICAL - equipamento bloqueado: BLOQUEIO SEFAZ (1); "
                                             "certificado vence em 20 dias";
    // An empty reply is critical, and it carries no performance data.
    QTest::newRow("sem resposta") << QString() << padrao << 2 << 0 << "ZUNDA CRITICAL - sem resposta do equipamento";
    // A refused state query is UNKNOWN (3): the reply has no numbers to judge.
    QTest::newRow("código recusado") << "123456|10001|Código de ativação inválido|||" << padrao << 3 << 0
                                     << "ZUNDA UNKNOWN - estado operacional recusado: 10001";
    QTest::newRow("sem biblioteca") << "Não foi possível carregar o Driver SAT" << padrao << 3 << 0
                                    << "ZUNDA UNKNOWN - biblioteca do driver não carregada";
    // Sem ativação não há certificado: ele não vende, e isso é dito assim, não como data ilegível.
    QTest::newRow("SAT não ativado") << estado({{26, ""}, {27, ""}}) << padrao << 2 << 0 << "ZUNDA CRITICAL - não ativado";
    // With field 26 still set but field 27 empty, the check cannot judge the certificate and exits
    // UNKNOWN, unlike the row above.
    QTest::newRow("vencimento ilegível") << estado({{27, ""}}) << padrao << 3 << 0 << "vencimento do certificado ilegível";
}

// A saída e a linha; e os dados de desempenho, lidos por um avaliador de faixas, dizem o mesmo
// estado que a saída sempre que ele vem dos números.
void TesteVerificacaoDeSaude::avalia()
{
    QFETCH(QString, resposta);
    QFETCH(int, pendentesAviso);
    QFETCH(int, saida);
    QFETCH(int, nivelDosNumeros);
    QFETCH(QString, linha);
    VerificacaoDeSaude::Limites limites;
    limites.pendentesAviso = pendentesAviso;
    // Plugin is the one-line monitoring format these rows expect.
    const ResultadoDoComando resultado = avaliaNoDiretorioTemporario(resposta, limites, VerificacaoDeSaude::Plugin);
    QCOMPARE(resultado.saida, saida);
    // The plugin format must produce exactly one output line.
    QCOMPARE(resultado.linhas.size(), 1);
    QVERIFY2(resultado.linhas.first().contains(linha), qPrintable(resultado.linhas.first()));
    // nivelDosDados fails the test itself on malformed data and then returns -1.
    QCOMPARE(nivelDosDados(resultado.linhas.first()), nivelDosNumeros);
}

ResultadoDoComando TesteVerificacaoDeSaude::avaliaNoDiretorioTemporario(const QString &resposta,
                                                                      const VerificacaoDeSaude::Limites &limites,
                                                                      int formato)
{
    // A interpretação grava a resposta no diretório atual, como faz na linha de comando.
    QTemporaryDir diretorio;
    // The previous directory is restored before `diretorio` is destroyed, so the process never
    // sits in a deleted directory.
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(diretorio.path());
    // The interpreter's result and the raw reply go together into avalia, with the format taken
    // from the int that the caller passed.
    const ResultadoDoComando resultado = VerificacaoDeSaude(limites, VerificacaoDeSaude::Formato(formato))
                                             .avalia(resposta, InterpretadorDeEstado::interpretaEstado(resposta));
    QDir::setCurrent(anterior);
    return resultado;
}

// Each line the Python script prints holds the metric name, its type, whether HELP text was
// present (True or False), the sample name, the value as an integer, and the sorted labels except
// "motivo". The expected strings in the rows take this shape, for example "zunda_up gauge True
// zunda_up 1".
QString TesteVerificacaoDeSaude::leituraDoPrometheus(const QString &texto, QString *erro)
{
    // O leitor da biblioteca cliente do Prometheus (python3-prometheus-client).
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "from prometheus_client.parser import text_string_to_metric_families as ler\n"
                                 "for f in ler(sys.stdin.read()):\n"
                                 "    for s in f.samples:\n"
                                 "        print(f.name, f.type, f.documentation != '', s.name, int(s.value),\n"
                                 "              *[k + '=' + v for k, v in sorted(s.labels.items()) if k != 'motivo'])\n")});
    // Only a failure to start gives the dependency hint; otherwise `erro` receives Python's
    // standard error.
    if (!python.waitForStarted(30000)) {
        *erro = QStringLiteral("sem /usr/bin/python3 (scripts/dependencias)");
        return QString();
    }
    python.write(texto.toUtf8());
    // Closing the write channel gives the script end of input, so sys.stdin.read() returns.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    *erro = QString::fromUtf8(python.readAllStandardError());
    // A non-zero exit, for example when the parser rejects the text, yields an empty string, and
    // the caller then reports `erro`.
    return python.exitCode() == 0 ? QString::fromUtf8(python.readAllStandardOutput()) : QString();
}

// Cada amostra tem HELP e TYPE antes dela, e o leitor do Prometheus lê os mesmos números.
void TesteVerificacaoDeSaude::prometheus_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QStringList>("amostras");

    QTest::newRow("em operação") << estado()
                                 << QStringList{"zunda_up gauge True zunda_up 1",
                                                "zunda_certificado_dias gauge True zunda_certificado_dias 1666",
                                                "zunda_memoria_usada_porcento gauge True zunda_memoria_usada_porcento 6",
                                                "zunda_transmissao_horas gauge True zunda_transmissao_horas 1",
                                                "zunda_cfe_pendentes gauge True zunda_cfe_pendentes 0",
                                                "zunda_bloqueado gauge True zunda_bloqueado 0"};
    // Only the listed samples are required, so a blocked equipment needs zunda_up 1 together with
    // zunda_bloqueado 1.
    QTest::newRow("bloqueado") << estado({{28, "1"}})
                               << QStringList{"zunda_up gauge True zunda_up 1", "zunda_bloqueado gauge True zunda_bloqueado 1"};
    QTest::newRow("sem resposta") << QString() << QStringList{"zunda_up gauge True zunda_up 0"};
    // A recusa não se esconde num zunda_up 0: o código vai num rótulo.
    QTest::newRow("código recusado") << "123456|10001|Código de ativação inválido|||"
                                     << QStringList{"zunda_up gauge True zunda_up 0",
                                                    "zunda_erro gauge True zunda_erro 1 codigo=10001"};
}

void TesteVerificacaoDeSaude::prometheus()
{
    QFETCH(QString, resposta);
    QFETCH(QStringList, amostras);
    const ResultadoDoComando resultado =
        avaliaNoDiretorioTemporario(resposta, VerificacaoDeSaude::Limites(), VerificacaoDeSaude::Prometheus);
    // Even without a reply, Prometheus output exits 0; the failure is carried in the metrics.
    QCOMPARE(resultado.saida, 0);
    // Joined back with a final newline, so the last sample line ends like every other.
    const QString texto = resultado.linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    confereMetricas(texto, amostras);
}

void TesteVerificacaoDeSaude::confereMetricas(const QString &texto, const QStringList &amostras)
{
    // Names are collected as the HELP and TYPE lines appear, so a sample line passes only if both
    // were declared above it.
    QStringList comAjuda, comTipo;
    static const QRegularExpression nome(QStringLiteral("^[a-zA-Z_:][a-zA-Z0-9_:]*$"));
    for (const QString &linha : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Splitting on a space or "{" puts the metric name at index 2 of a "# HELP" or "# TYPE"
        // line, and first on a sample line, with or without labels.
        const QStringList partes = linha.split(QRegularExpression(QStringLiteral("[ {]")));
        if (linha.startsWith(QLatin1String("# HELP ")))
            comAjuda << partes.value(2);
        else if (linha.startsWith(QLatin1String("# TYPE ")))
            comTipo << partes.value(2);
        else
            QVERIFY2(nome.match(partes.first()).hasMatch() && comAjuda.contains(partes.first())
                         && comTipo.contains(partes.first()),
                     qPrintable(linha));
    }
    QString erro;
    const QString lido = leituraDoPrometheus(texto, &erro);
    QVERIFY2(!lido.isEmpty(), qPrintable(erro + texto));
    // The trailing newline forces the whole printed line to match, so "zunda_up 1" cannot match
    // inside "zunda_up 10".
    for (const QString &amostra : amostras)
        QVERIFY2(lido.contains(amostra + QLatin1Char('\n')), qPrintable(amostra + QStringLiteral(" em\n") + lido));
}
