#include "TesteVerificacaoDeSaude.h"

#include "InterpretadorDeEstado.h"
#include "VerificacaoDeSaude.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime agora(QDate(2026, 6, 10), QTime(12, 0, 0));

QString carimbo(const QDateTime &quando)
{
    return quando.toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Estado de um SAT em operação, com os campos que o teste troca por posição (contada de 1).
QString estado(const QHash<int, QString> &trocas = {}, int campos = 28)
{
    QStringList valores{"123456", "10000", "Resposta com Sucesso", "", "", "900004019", "DHCP", "010.000.000.108",
                        "02:f4:bf:5b:7b:fb", "255.255.255.000", "010.000.000.001", "010.000.000.001",
                        "008.008.008.008", "CONECTADO", "ALTO", "4 GB", "260 MB", carimbo(agora), "01.00.00", "00.07",
                        "", QString(44, '0'), QString(44, '0'), carimbo(agora.addSecs(-3600)),
                        carimbo(agora.addSecs(-3600)), "20260101", "20310101", "0"};
    while (valores.size() < campos)
        valores << QString();
    for (auto troca = trocas.cbegin(); troca != trocas.cend(); ++troca)
        valores[troca.key() - 1] = troca.value();
    return valores.join(QLatin1Char('|'));
}

} // namespace

void TesteVerificacaoDeSaude::avalia_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("linha");

    const QString vence = [](int dias) { return agora.date().addDays(dias).toString("yyyyMMdd"); }(20);
    QTest::newRow("em operação") << estado() << 0
                                 << "ZUNDA OK - equipamento em operação | certificado_dias=1666;30;7 "
                                    "transmissao_horas=1;24;72 pendentes=0;1 memoria=6%;80;90;0;100";
    QTest::newRow("certificado perto do fim") << estado({{27, vence}}) << 1
                                              << "ZUNDA WARNING - certificado vence em 20 dias |";
    QTest::newRow("certificado no limite crítico")
        << estado({{27, agora.date().addDays(7).toString("yyyyMMdd")}}) << 2 << "certificado vence em 7 dias";
    QTest::newRow("certificado vencido") << estado({{27, "20260101"}}) << 2 << "certificado vence em -160 dias";
    QTest::newRow("sem transmissão há 3 dias") << estado({{24, carimbo(agora.addDays(-3))}}) << 2
                                               << "última transmissão à Sefaz há 72 horas";
    // Antes da primeira venda (campo zerado), vale a última comunicação.
    QTest::newRow("sem venda ainda") << estado({{24, QString(14, '0')}}) << 0 << "transmissao_horas=1;24;72";
    QTest::newRow("memória quase cheia") << estado({{17, "3,8 GB"}}) << 2 << "memória 95% usada";
    QTest::newRow("memória em KB") << estado({{16, "1000 KB"}, {17, "850 KB"}}) << 1 << "memoria=85%;80;90;0;100";
    QTest::newRow("SAT com pendentes") << estado({{22, "35260661099008000141599000040190000011234567"}}) << 1
                                       << "1 CF-e pendentes de transmissão";
    QTest::newRow("MF-e com pendentes") << estado({{58, "3"}}, 58) << 1 << "3 CF-e pendentes";
    QTest::newRow("bloqueado pela Sefaz") << estado({{28, "1"}, {27, vence}}) << 2
                                          << "ZUNDA CRITICAL - equipamento bloqueado: BLOQUEIO SEFAZ (1); "
                                             "certificado vence em 20 dias";
    QTest::newRow("sem resposta") << QString() << 2 << "ZUNDA CRITICAL - sem resposta do equipamento";
    QTest::newRow("código recusado") << "123456|10001|Código de ativação inválido|||" << 3
                                     << "ZUNDA UNKNOWN - estado operacional recusado: 10001";
    QTest::newRow("sem biblioteca") << "Não foi possível carregar o Driver SAT" << 3
                                    << "ZUNDA UNKNOWN - biblioteca do driver não carregada";
    QTest::newRow("vencimento ilegível") << estado({{27, ""}}) << 3 << "vencimento do certificado ilegível";
}

void TesteVerificacaoDeSaude::avalia()
{
    QFETCH(QString, resposta);
    QFETCH(int, saida);
    QFETCH(QString, linha);
    // A interpretação grava a resposta no diretório atual, como faz na linha de comando.
    QTemporaryDir diretorio;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(diretorio.path());
    const ResultadoDoComando resultado =
        VerificacaoDeSaude(VerificacaoDeSaude::Limites()).avalia(resposta, InterpretadorDeEstado::interpretaEstado(resposta));
    QDir::setCurrent(anterior);
    QCOMPARE(resultado.saida, saida);
    QCOMPARE(resultado.linhas.size(), 1);
    QVERIFY2(resultado.linhas.first().contains(linha), qPrintable(resultado.linhas.first()));
}
