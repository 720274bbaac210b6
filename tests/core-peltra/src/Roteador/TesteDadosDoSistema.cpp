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

// Cada escrita leva um texto novo, que solta o anterior: sem a trava, uma leitura no meio copia
// um texto já solto (e às vezes reaproveitado pela escrita seguinte, com a outra letra) ou o valor
// no meio da troca, vazio. Com ela, cada leitura vê um texto inteiro de uma letra só.
void TesteDadosDoSistema::leiturasConcorrentesNuncaVeemValorPelaMetade()
{
    DadosDoSistema &dados = DadosDoSistema::instancia();
    const int item = 14;
    const int tamanho = 4096;
    const int leiturasPorLeitor = 20000;
    const int escritasMinimas = 20000;
    const QString a(tamanho, QLatin1Char('a'));
    const QString b(tamanho, QLatin1Char('b'));
    dados.atualizaDado(item, a);

    std::atomic<int> prontas{0};
    std::atomic<int> leitoresAtivos{2};
    std::atomic<int> escritas{0};
    std::atomic<int> rasgados{0};
    std::atomic<int> semTrava{0};
    std::atomic<int> leituras{0};
    // Todas começam juntas e as escritas seguem até os leitores acabarem: as duas pontas se cruzam
    // durante todas as leituras, por mais ocupada que esteja a máquina.
    const auto largada = [&prontas] {
        ++prontas;
        while (prontas < 4)
            QThread::yieldCurrentThread();
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (const QChar letra : {QLatin1Char('a'), QLatin1Char('b')}) {
        threads.emplace_back(QThread::create([&, letra] {
            largada();
            while (leitoresAtivos > 0) {
                dados.atualizaDado(item, QString(tamanho, letra));
                ++escritas;
            }
        }));
    }
    for (int leitor = 0; leitor < 2; ++leitor) {
        threads.emplace_back(QThread::create([&] {
            largada();
            for (int i = 0; i < leiturasPorLeitor || escritas < escritasMinimas; ++i) {
                const QString lido = dados.obtemDado(item).toString();
                if (lido.isEmpty())
                    ++semTrava;
                else if (lido != a && lido != b)
                    ++rasgados;
                ++leituras;
            }
            --leitoresAtivos;
        }));
    }
    for (auto &thread : threads)
        thread->start();
    for (auto &thread : threads)
        QVERIFY(thread->wait(120000));

    QVERIFY(leituras.load() >= 2 * leiturasPorLeitor);
    QCOMPARE(rasgados.load(), 0);
    // Numa máquina ocupada, quem segura a trava pode ficar parado além do prazo dela (100 ms):
    // essa leitura volta vazia e vai ao log. Cada uma custa o prazo inteiro, então são poucas; uma
    // trava que nunca solta deixaria vazias todas. Vazia sem o aviso é valor no meio da troca.
    QVERIFY2(semTrava.load() * 10 < leituras.load(), qPrintable(QString::number(semTrava.load())));
    QVERIFY(semTrava.load() == 0 || m_log.algumaContem(QStringLiteral("obtemDado(): falha adquirindo mutex")));
}
