#include "TesteDadosDoSistema.h"

#include "DadosDoSistema.h"
#include "LogDeTeste.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

void TesteDadosDoSistema::init()
{
    m_log.limpa();
}

void TesteDadosDoSistema::itemForaDaTabela_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("21") << 21;
    QTest::newRow("-1") << -1;
}

void TesteDadosDoSistema::itemForaDaTabela()
{
    QFETCH(int, item);
    DadosDoSistema &dados = DadosDoSistema::instancia();

    const QVariant lido = dados.obtemDado(item);
    QCOMPARE(lido.type(), QVariant::String);
    QVERIFY(lido.toString().isEmpty());
    QVERIFY(m_log.contem(3, QStringLiteral("obtemDado(): item %1 não cadastrado").arg(item)));

    dados.atualizaDado(item, QStringLiteral("perdido"));
    QVERIFY(m_log.contem(3, QStringLiteral("atualizaDado(): item %1 não cadastrado").arg(item)));
    QVERIFY(dados.obtemDado(item).toString().isEmpty());
}

void TesteDadosDoSistema::leiturasConcorrentesNuncaVeemValorPelaMetade()
{
    DadosDoSistema &dados = DadosDoSistema::instancia();
    const int item = 14;
    const QString a(4096, QLatin1Char('a'));
    const QString b(4096, QLatin1Char('b'));
    dados.atualizaDado(item, a);

    std::atomic<bool> parar{false};
    std::atomic<int> rasgados{0};
    std::atomic<int> semTrava{0};
    std::atomic<int> leituras{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (const QString &valor : {a, b}) {
        threads.emplace_back(QThread::create([&, valor] {
            while (!parar)
                dados.atualizaDado(item, valor);
        }));
    }
    for (int leitor = 0; leitor < 2; ++leitor) {
        threads.emplace_back(QThread::create([&] {
            for (int i = 0; i < 20000; ++i) {
                const QString lido = dados.obtemDado(item).toString();
                if (lido.isEmpty())
                    ++semTrava;
                else if (lido != a && lido != b)
                    ++rasgados;
                ++leituras;
            }
        }));
    }
    for (auto &thread : threads)
        thread->start();
    for (std::size_t i = 2; i < threads.size(); ++i)
        QVERIFY(threads[i]->wait(60000));
    parar = true;
    QVERIFY(threads[0]->wait(5000) && threads[1]->wait(5000));

    QCOMPARE(leituras.load(), 40000);
    QCOMPARE(rasgados.load(), 0);
    // Numa máquina ocupada, quem segura a trava pode ficar parado além do prazo dela (100 ms):
    // essa leitura volta vazia e vai ao log. Cada uma custa o prazo inteiro, então são poucas; uma
    // trava que nunca solta deixaria vazias todas.
    QVERIFY2(semTrava.load() * 10 < leituras.load(), qPrintable(QString::number(semTrava.load())));
    QVERIFY(semTrava.load() == 0 || m_log.algumaContem(QStringLiteral("obtemDado(): falha adquirindo mutex")));
}
