/*
 * Tests GerenciadorDeStatus, which sends numbered pipe-separated status reports through an
 * EnlaceDeTeste, and ProcessadorStatusAC, which stores four fields from EnviarStatusAC messages
 * into DadosDoSistema. The link's recorded sends are parsed back with pbs::Message and their
 * bodies and the log lines compared. Links, gerenciadores and processors are created with new and
 * never deleted. semEquipamento puts the data items in the no-equipment state before the periodic
 * test.
 */
#include "TesteStatus.h"

#include "ApoioDeRoteamento.h"
#include "DadosDoSistema.h"
#include "EnlaceDeTeste.h"
#include "GerenciadorDeStatus.h"
#include "LogDeTeste.h"
#include "ProcessadorStatusAC.h"
#include "RoteadorDeMensagens.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtTest>

namespace {

DadosDoSistema &dados()
{
    return DadosDoSistema::instancia();
}

// Estado de quem nunca viu o equipamento nem um pedido do driver.
void semEquipamento()
{
    dados().atualizaDado(DadosDoSistema::VersaoDoDriver, QStringLiteral("NA"));
    dados().atualizaDado(DadosDoSistema::EnlaceDoEquipamento, 0);
    dados().atualizaDado(DadosDoSistema::EquipamentoRespondeu, 0);
    // Every item from 12 to UltimoItem becomes "NA", which is how those fields show up in the
    // seventh report below.
    for (int item = 12; item <= DadosDoSistema::UltimoItem; ++item)
        dados().atualizaDado(item, QStringLiteral("NA"));
}

pbs::Message lida(const QByteArray &bytes)
{
    pbs::Message msg;
    const auto resultado = msg.parse(bytes.constData(), bytes.size());
    // Any bytes that do not parse to MessageReady yield a default message, so corpos gets an empty
    // body for them.
    return resultado == pbs::Message::MessageReady ? msg : pbs::Message();
}

QStringList corpos(const EnlaceDeTeste &enlace)
{
    QStringList corpos;
    for (const auto &envio : enlace.envios())
        corpos << QString::fromUtf8(lida(envio.dados).content());
    return corpos;
}

void pedeRelatorio(GerenciadorDeStatus *gerenciador)
{
    // Queued, so timeoutST runs in the event loop of the gerenciador's thread rather than in the
    // test's thread.
    QMetaObject::invokeMethod(gerenciador, "timeoutST", Qt::QueuedConnection);
}

} // namespace

void TesteStatus::init()
{
    m_log.limpa();
}

void TesteStatus::relatoriosSaemACadaPeriodoComSequencia()
{
    semEquipamento();
    EnlaceDeTeste *enlace = new EnlaceDeTeste;
    QElapsedTimer relogio;
    relogio.start();
    // Vive até o fim do processo, na própria thread, como no serviço.
    auto *gerenciador = new GerenciadorDeStatus(enlace);
    QVERIFY(m_log.contem(0, "Iniciando timer de status"));

    QTRY_VERIFY_WITH_TIMEOUT(enlace->envios().size() >= 1, 60000);
    // O temporizador do Qt, por padrão, pode adiantar até 5% do intervalo.
    QVERIFY2(relogio.elapsed() >= 9400, qPrintable(QString::number(relogio.elapsed())));
    const pbs::Message primeiro = lida(enlace->envios().at(0).dados);
    QCOMPARE(primeiro.code(), QByteArray("EnviarStatus"));
    QCOMPARE(primeiro.source(), QByteArray("IA.PELTRA"));
    QCOMPARE(primeiro.header("content-type"), QByteArray("octet-stream"));

    // Numa máquina ocupada o relatório do período seguinte pode vir no meio dos pedidos: vale a
    // sequência dos sete primeiros, sejam de pedido ou do período.
    for (int i = 0; i < 6; ++i)
        pedeRelatorio(gerenciador);
    QTRY_VERIFY_WITH_TIMEOUT(enlace->envios().size() >= 7, 30000);
    const QStringList recebidos = corpos(*enlace).mid(0, 7);
    // Report number i+1 prefixes each body, so numbering starts at 1 and rises by one per report,
    // whatever triggered it.
    for (int i = 0; i < recebidos.size(); ++i)
        QVERIFY2(recebidos[i].startsWith(QString::number(i + 1) + '|'), qPrintable(recebidos[i]));
    // Fields in order: report number, VersaoDoDriver, two fixed versions, items 12 and 13,
    // EnlaceDoEquipamento, EquipamentoRespondeu, then items 14 to 20; semEquipamento left them as
    // NA, NA, NA, 0, 0 and NA.
    const QString setimo = QStringLiteral("7|NA|03.01.01.045|03.01.58|NA|NA|0|0|NA|NA|NA|NA|NA|NA|NA");
    QCOMPARE(recebidos.last(), setimo);
    QVERIFY(m_log.contem(0, QStringLiteral("Enviando status <%1>").arg(setimo)));
}

void TesteStatus::camposDoRelatorioNaOrdem()
{
    dados().atualizaDado(DadosDoSistema::VersaoDoDriver, QStringLiteral("01.05.17"));
    dados().atualizaDado(DadosDoSistema::EnlaceDoEquipamento, 1);
    // Stored as the text "1"; the report shows it as 1 either way.
    dados().atualizaDado(DadosDoSistema::EquipamentoRespondeu, QStringLiteral("1"));
    for (int item = 12; item <= DadosDoSistema::UltimoItem; ++item)
        dados().atualizaDado(item, QStringLiteral("i%1").arg(item));
    EnlaceDeTeste *enlace = new EnlaceDeTeste;
    auto *gerenciador = new GerenciadorDeStatus(enlace);

    pedeRelatorio(gerenciador);
    QTRY_VERIFY_WITH_TIMEOUT(enlace->envios().size() >= 1, 30000);
    // Same field order traced with distinct values: i12 and i13 come before the two flags, i14 to
    // i20 after.
    QCOMPARE(corpos(*enlace).at(0),
             QStringLiteral("1|01.05.17|03.01.01.045|03.01.58|i12|i13|1|1|i14|i15|i16|i17|i18|i19|i20"));
}

void TesteStatus::respostaDoReceptorSoVaiParaOLog()
{
    EnlaceDeTeste *enlace = new EnlaceDeTeste;
    new GerenciadorDeStatus(enlace);
    QBuffer conexao;

    const QByteArray resposta = serializada("Recebido");
    // The reply arrives through recebe from another thread; it is parsed and only logged, and
    // nothing is sent back.
    enlace->recebeDeOutraThread(resposta, &conexao);
    QTRY_VERIFY(m_log.contem(0, "recebida mensagem PBS Recebido"));
    QVERIFY(m_log.contem(0, QStringLiteral("recebida mensagem %1 bytes").arg(resposta.size())));

    // A corrupted body yields a level-2 parser error line and, again, no send.
    enlace->recebeDeOutraThread(comCorpoCorrompido("Quebrado"), &conexao);
    QTRY_VERIFY(m_log.contem(2, "erro de parser"));
    QVERIFY(enlace->envios().isEmpty());
}

void TesteStatus::statusDoAplicativo_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QStringList>("guardados"); // vazio: recusado
    QTest::addColumn<int>("campos");
    QTest::newRow("três campos") << QByteArray("a|b|c") << QStringList() << 3;
    QTest::newRow("cinco campos") << QByteArray("a|b|c|d|e") << QStringList() << 5;
    // The explicit length 11 keeps the NUL, "|e" and the literal's terminator; only "w|x|y|z",
    // before the NUL, counts, giving four stored fields.
    QTest::newRow("corpo até o NUL") << QByteArray("w|x|y|z\0|e", 11) << QStringList{"w", "x", "y", "z"} << 4;
}

void TesteStatus::statusDoAplicativo()
{
    QFETCH(QByteArray, corpo);
    QFETCH(QStringList, guardados);
    QFETCH(int, campos);

    RoteadorDeMensagens *roteador = novoRoteador(m_log);
    auto *processador = new ProcessadorStatusAC;
    // A new ProcessadorStatusAC already lives in the router's thread, with no moveToThread call
    // here.
    QCOMPARE(processador->thread(), roteador->obtemThread());
    QCOMPARE(dados().obtemDado(DadosDoSistema::StatusAcRecebido), QVariant(0));
    roteador->cadastraProcessador(QStringLiteral("TradutorDRS"), QStringLiteral("EnviarStatusAC"), processador);
    const auto camposGuardados = [] {
        QStringList lidos;
        for (int campo = 0; campo < 4; ++campo)
            lidos << dados().obtemDado(DadosDoSistema::PrimeiroCampoStatusAc + campo).toString();
        return lidos;
    };

    // Seeds known fields, including an empty third one, so a rejected message below can be shown
    // to change nothing.
    roteador->enviaMensagem(QStringLiteral("TradutorDRS"), mensagem("EnviarStatusAC", "a|b||d"));
    QTRY_COMPARE(dados().obtemDado(DadosDoSistema::StatusAcRecebido), QVariant(1));
    QCOMPARE(camposGuardados(), (QStringList{"a", "b", "", "d"}));

    roteador->enviaMensagem(QStringLiteral("TradutorDRS"), mensagem("EnviarStatusAC", corpo));
    if (!guardados.isEmpty()) {
        QTRY_COMPARE(camposGuardados(), guardados);
        return;
    }
    // A rejected body logs its field count: 3 and 5 each differ from the expected 4.
    QTRY_VERIFY(m_log.contem(
        3, QStringLiteral("Mensagem com tamanho %1, diferente do esperado (4). Descartando").arg(campos)));
    QVERIFY(m_log.contem(1, QStringLiteral("Recebida mensagem com dados=%1").arg(QString::fromLatin1(corpo))));
    // A rejected message leaves StatusAcRecebido at 1 and the four seeded fields unchanged.
    QCOMPARE(dados().obtemDado(DadosDoSistema::StatusAcRecebido), QVariant(1));
    QCOMPARE(camposGuardados(), (QStringList{"a", "b", "", "d"}));
}
