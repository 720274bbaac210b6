/*
 * Qt Tests for RecuperacaoDaResposta, which queries the equipment about a sale's session until a
 * reply comes or the deadline passes, then classifies the outcome. Each row feeds a scripted list
 * of replies, one per attempt, through the query callback. Each row also gives the status read
 * before sending, the one read now, and the data of the sale that was sent. desfechos checks the
 * outcome, the number of queries and their session, the progress reports, the explanation text and
 * whether a reply was kept. desistenciaEncerraAEspera checks that a cancel predicate ends the long
 * default wait.
 */
#include "TesteRecuperacaoDaResposta.h"

#include "RecuperacaoDaResposta.h"

#include <QtTest>

// Lets the Desfecho enum serve as a QTest column and a QFETCH type.
Q_DECLARE_METATYPE(RecuperacaoDaResposta::Desfecho)

namespace {

constexpr int sessaoDaVenda = 4711;
// Rows that use this stored sale leave vendaEnviada empty.
const QString vendaGuardada =
    QStringLiteral("004711|06000|0000|Emitido com sucesso + conteúdo notas.|||PENGZT4=|20240131120000|CFe3524|13.00||QR");
const QString dadosDaVenda = QStringLiteral(
    "<CFe><infCFe><ide><numeroCaixa>001</numeroCaixa></ide><det nItem=\"1\"><prod><cProd>7891</cProd>"
    "<qCom>1.0000</qCom><vUnCom>13.00</vUnCom></prod></det><pgto><MP><cMP>01</cMP><vMP>13.00</vMP></MP></pgto>"
    "</infCFe></CFe>");

// A venda guardada com o CF-e que o equipamento emitiu para os dados dados.
QString vendaGuardadaCom(const QString &cfe)
{
    // Field 7, after the message and two empty fields, carries the given XML as Base64 of its
    // UTF-8 bytes. This lets a row pair a stored reply with the exact sale it came from, or with a
    // different one.
    return QStringLiteral("004711|06000|0000|Emitido com sucesso + conteúdo notas.|||%1|20240131120000|CFe3524|13.00||QR")
        .arg(QString::fromLatin1(cfe.toUtf8().toBase64()));
}

QString estadoComUltimoCFe(const QString &chave)
{
    // Three header fields are padded with empties to 20, then the key becomes field 21, followed
    // by two trailing empties: 23 fields in all.
    QStringList campos{QStringLiteral("000020"), QStringLiteral("10000"), QStringLiteral("Resposta com Sucesso")};
    while (campos.size() < 20)
        campos << QString();
    campos << chave << QString() << QString();
    return campos.join(QLatin1Char('|'));
}

} // namespace

void TesteRecuperacaoDaResposta::desfechos_data()
{
    QTest::addColumn<QString>("familia");
    // Uma resposta por tentativa; depois da última, sem resposta.
    QTest::addColumn<QStringList>("respostas");
    // O estado antes do envio e o de agora; vazio: não lido.
    QTest::addColumn<QString>("estadoAntes");
    QTest::addColumn<QString>("estadoAgora");
    QTest::addColumn<QString>("vendaEnviada");
    QTest::addColumn<RecuperacaoDaResposta::Desfecho>("desfecho");
    QTest::addColumn<int>("tentativas");
    QTest::addColumn<QString>("explicacao");

    using D = RecuperacaoDaResposta::Desfecho;
    // These two statuses differ only in the last CF-e key. Passing (antes, antes) means no CF-e
    // was issued since sending; passing (antes, depois) means another one was.
    const QString antes = estadoComUltimoCFe(QStringLiteral("CFe35240100"));
    const QString depois = estadoComUltimoCFe(QStringLiteral("CFe35240101"));
    // This is the same sale except that the payment amount goes from 13.00 to 20.00, so a stored
    // CF-e of different content must not count as this sale's.
    const QString outraVenda = QString(dadosDaVenda).replace(QStringLiteral("<vMP>13.00"), QStringLiteral("<vMP>20.00"));
    // An empty first reply counts as no reply, so the second attempt gets the stored sale.
    QTest::newRow("a cadeia volta: a venda guardada") << "06" << QStringList{"", vendaGuardada} << antes << antes << QString()
                                                      << D::Recuperada << 2 << "Resposta da sessão 4711 recuperada do equipamento.";
    QTest::newRow("ocupado, depois a venda") << "06" << QStringList{"000012|11098|SAT em processamento. Tente novamente.||", vendaGuardada}
                                             << antes << antes << QString() << D::Recuperada << 2 << "recuperada";
    // A stored refusal still answers the session, and the row expects Recuperada after one query.
    QTest::newRow("recusa guardada também é a resposta") << "06" << QStringList{"4711|06010|1999|Erro de validação do conteúdo||"}
                                                         << antes << antes << dadosDaVenda << D::Recuperada << 1 << "recuperada";
    QTest::newRow("o CF-e guardado é o da venda enviada")
        << "06" << QStringList{vendaGuardadaCom(dadosDaVenda)} << antes << antes << dadosDaVenda << D::Recuperada << 1 << "recuperada";
    QTest::newRow("outra venda com o mesmo número de sessão")
        << "06" << QStringList{vendaGuardadaCom(outraVenda)} << antes << antes << dadosDaVenda << D::Desconhecida << 1
        << "é de outra venda";
    // Here "session does not exist" yields NaoEmitida because both statuses were read and carry
    // the same last CF-e. The next rows change one of those conditions each and expect
    // Desconhecida.
    QTest::newRow("sessão não existe e nenhum CF-e saiu") << "06" << QStringList{"", "000013|11003|Sessão não existe||"} << antes << antes
                                                          << QString() << D::NaoEmitida << 2
                                                          << "A venda não foi emitida: o equipamento não conhece a sessão 4711. É seguro enviar de novo.";
    QTest::newRow("cancelamento não feito") << "07" << QStringList{"000013|11003|Sessão não existe||"} << antes << antes << QString()
                                            << D::NaoEmitida << 1 << "O cancelamento não foi feito";
    QTest::newRow("sessão esquecida: outro CF-e saiu depois do envio")
        << "06" << QStringList{"000013|11003|Sessão não existe||"} << antes << depois << QString() << D::Desconhecida << 1
        << "não guarda mais a sessão 4711 e emitiu CF-e depois do envio";
    QTest::newRow("sessão não existe sem o estado de antes")
        << "06" << QStringList{"000013|11003|Sessão não existe||"} << QString() << antes << QString() << D::Desconhecida << 1
        << "o último CF-e de antes do envio não foi lido";
    // The reply code must belong to the requested family: 08000 under 06, or 06000 under 07, gives
    // Desconhecida.
    QTest::newRow("sessão com a resposta de outra função") << "06" << QStringList{"004711|08000|SAT em operação||"} << antes << antes
                                                           << QString() << D::Desconhecida << 1 << "respondeu 08000 - SAT em operação";
    QTest::newRow("venda guardada não é cancelamento") << "07" << QStringList{vendaGuardada} << antes << antes << QString()
                                                       << D::Desconhecida << 1 << "respondeu 06000 - Emitido com sucesso";
    QTest::newRow("código recusado") << "06" << QStringList{"000013|11001|Código de ativação inválido||"} << antes << antes
                                     << QString() << D::Desconhecida << 1 << "zunda-cli sessao 4711";
    // With no reply at all and a 2 s deadline, the row expects exactly two attempts.
    QTest::newRow("nunca responde: o prazo") << "06" << QStringList{} << antes << antes << QString() << D::Desconhecida << 2
                                             << "Resultado desconhecido: o equipamento não respondeu sobre a venda da sessão 4711";
}

void TesteRecuperacaoDaResposta::desfechos()
{
    QFETCH(QString, familia);
    QFETCH(QStringList, respostas);
    QFETCH(QString, estadoAntes);
    QFETCH(QString, estadoAgora);
    QFETCH(QString, vendaEnviada);
    QFETCH(RecuperacaoDaResposta::Desfecho, desfecho);
    QFETCH(int, tentativas);
    QFETCH(QString, explicacao);

    QList<int> consultadas;
    // Records each queried session and returns the row's next reply; QStringList::value gives an
    // empty string once the list runs out.
    RecuperacaoDaResposta recuperacao(sessaoDaVenda, familia, [&](int sessao) {
        consultadas << sessao;
        return respostas.value(consultadas.size() - 1);
    });
    // The current status is supplied through a callback, here returning the row's estadoAgora.
    recuperacao.defineEstadoAntes(estadoAntes, [&] { return estadoAgora; });
    recuperacao.defineVendaEnviada(vendaEnviada);
    QList<int> andamento;
    // Prazo de 2 s e uma tentativa por segundo: sem resposta, são duas.
    QCOMPARE(recuperacao.recupera(2, [&](int tentativa, int restantes) {
        andamento << tentativa;
        QVERIFY(restantes >= 1 && restantes <= 2);
    }),
             desfecho);
    // Every attempt must have queried the sale's own session, 4711, exactly tentativas times.
    QCOMPARE(consultadas, QVector<int>(tentativas, sessaoDaVenda).toList());
    QCOMPARE(andamento.size(), tentativas);
    QVERIFY2(recuperacao.explicacao(desfecho).contains(explicacao), qPrintable(recuperacao.explicacao(desfecho)));
    // A reply is kept only for Recuperada.
    QCOMPARE(recuperacao.resposta().isEmpty(), desfecho != RecuperacaoDaResposta::Desfecho::Recuperada);
}

// Quem opera desiste no meio do prazo longo: a espera acaba sem outra tentativa, sem desfecho.
void TesteRecuperacaoDaResposta::desistenciaEncerraAEspera()
{
    int consultas = 0;
    RecuperacaoDaResposta recuperacao(sessaoDaVenda, QStringLiteral("06"), [&](int) {
        ++consultas;
        return QString();
    });
    bool desistiu = false;
    // The progress callback sets desistiu on attempt 2 and the third argument reports it, so the
    // wait ends there with two queries made.
    const auto desfecho = recuperacao.recupera(
        RecuperacaoDaResposta::prazoPadraoSegundos, [&](int tentativa, int) { desistiu = tentativa == 2; },
        [&] { return desistiu; });
    QCOMPARE(desfecho, RecuperacaoDaResposta::Desfecho::Desconhecida);
    QCOMPARE(consultas, 2);
    QVERIFY(recuperacao.explicacao(desfecho).contains(QStringLiteral("zunda-cli sessao 4711")));
}
