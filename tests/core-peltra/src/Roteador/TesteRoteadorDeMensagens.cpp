/*
 * Exercises RoteadorDeMensagens with ProcessadorDeTeste targets, checking deliveries and the
 * router's log lines by level and text. A route is an origin plus a code; an empty code is the
 * origin's general route, tried after the exact route is missing, and with neither the message is
 * dropped with a level-3 line. Delivery is asynchronous, so each test waits with QTRY_* on a
 * message sent last. Routers come from novoRoteador and are never destroyed; init clears the log.
 */
#include "TesteRoteadorDeMensagens.h"

#include "ApoioDeRoteamento.h"
#include "LogDeTeste.h"
#include "ProcessadorDeTeste.h"
#include "RoteadorDeMensagens.h"

#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

void TesteRoteadorDeMensagens::init()
{
    m_log.limpa();
}

void TesteRoteadorDeMensagens::rotaExataVenceARotaGeral()
{
    RoteadorDeMensagens *roteador = novoRoteador(m_log);
    ProcessadorDeTeste geral(QStringLiteral("Geral"));
    ProcessadorDeTeste exato(QStringLiteral("Exato"));
    roteador->cadastraProcessador(QStringLiteral("TradutorDRS"), QString(), &geral);
    roteador->cadastraProcessador(QStringLiteral("TradutorDRS"), QStringLiteral("EnviarStatusAC"), &exato);
    // Registering with an empty code logs the route as 'TradutorDRS:', the key used later for the
    // fallback.
    QVERIFY(m_log.contem(1, "cadastraProcessador(): processador 'Geral' cadastrado para mensagens 'TradutorDRS:'."));

    roteador->enviaMensagem(QStringLiteral("TradutorDRS"), mensagem("EnviarStatusAC"));
    roteador->enviaMensagem(QStringLiteral("TradutorDRS"), mensagem("ConsultarSAT"));

    // Polls until ConsultarSAT reaches the general route; the exact processor is then compared
    // directly, relying on EnviarStatusAC, sent first, having already been delivered.
    QTRY_COMPARE(geral.codigos(), QStringList{"ConsultarSAT"});
    QCOMPARE(exato.codigos(), QStringList{"EnviarStatusAC"});
    QVERIFY(m_log.contem(0, "slot_envia(): enviando mensagem 'TradutorDRS:EnviarStatusAC' para processador Exato"));
    QVERIFY(m_log.contem(1, "slot_envia(): processador de mensagem 'TradutorDRS:ConsultarSAT' não existe. "
                            "Buscando origem TradutorDRS"));
    QVERIFY(m_log.contem(0, "slot_envia(): enviando mensagem 'TradutorDRS:' para processador Geral"));
    // O corpo chega intacto.
    QCOMPARE(geral.recebidas().at(0).content(), QByteArray("corpo"));
}

void TesteRoteadorDeMensagens::semRotaAMensagemSePerde()
{
    RoteadorDeMensagens *roteador = novoRoteador(m_log);
    ProcessadorDeTeste outro(QStringLiteral("Outro"));
    roteador->cadastraProcessador(QStringLiteral("Conhecida"), QString(), &outro);

    roteador->enviaMensagem(QStringLiteral("Desconhecida"), mensagem("X"));
    // Barreira goes to a known route after the lost message; once it arrives the earlier one has
    // been handled, so its warning lines can be checked.
    roteador->enviaMensagem(QStringLiteral("Conhecida"), mensagem("Barreira"));

    QTRY_COMPARE(outro.codigos(), QStringList{"Barreira"});
    QVERIFY(m_log.contem(1, "slot_envia(): processador de mensagem 'Desconhecida:X' não existe. "
                            "Buscando origem Desconhecida"));
    QVERIFY(m_log.contem(3, "slot_envia(): processador de mensagem 'Desconhecida:' não existe."));
}

void TesteRoteadorDeMensagens::segundoCadastroMantemOPrimeiro()
{
    RoteadorDeMensagens *roteador = novoRoteador(m_log);
    ProcessadorDeTeste primeiro(QStringLiteral("Primeiro"));
    ProcessadorDeTeste segundo(QStringLiteral("Segundo"));
    roteador->cadastraProcessador(QStringLiteral("O"), QStringLiteral("C"), &primeiro);
    roteador->cadastraProcessador(QStringLiteral("O"), QStringLiteral("C"), &segundo);
    QVERIFY(m_log.contem(2, "cadastraProcessador(): processador de mensagens 'O:C' NÃO cadastrado: já estava na lista."));

    roteador->enviaMensagem(QStringLiteral("O"), mensagem("C"));
    // Waiting for 1 before the second send and then for 2 shows both went to the first processor;
    // the duplicate registration never receives anything.
    QTRY_COMPARE(primeiro.quantas(), 1);
    roteador->enviaMensagem(QStringLiteral("O"), mensagem("C"));
    QTRY_COMPARE(primeiro.quantas(), 2);
    QCOMPARE(segundo.quantas(), 0);
}

void TesteRoteadorDeMensagens::processadorNuloEhReportado()
{
    RoteadorDeMensagens *roteador = novoRoteador(m_log);
    // The null processor is accepted at registration; each later send logs one level-3 line, two
    // here, and B also logs the fallback because only the general route exists.
    roteador->cadastraProcessador(QStringLiteral("Origem"), QString(), nullptr);

    roteador->enviaMensagem(QStringLiteral("Origem"), mensagem("A"));
    roteador->enviaMensagem(QStringLiteral("Origem"), mensagem("B"));

    QTRY_COMPARE(quantasLinhas(m_log, 3, "slot_envia(): mensagem 'Origem:' com processador nulo!!"), 2);
    QVERIFY(m_log.contem(1, "slot_envia(): processador de mensagem 'Origem:B' não existe. Buscando origem Origem"));
}

void TesteRoteadorDeMensagens::variasThreadsChegamUmaDeCadaVezEmOrdem()
{
    RoteadorDeMensagens *roteador = novoRoteador(m_log);
    // Na thread do roteador, como o processador de status: uma entrega direta na thread de quem
    // envia apareceria aqui como entregas simultâneas ou fora da thread do roteador.
    auto *destino = new ProcessadorDeTeste(QStringLiteral("Destino"));
    destino->moveToThread(roteador->obtemThread());
    roteador->cadastraProcessador(QStringLiteral("Origem"), QString(), destino);

    const int remetentes = 4;
    const int porRemetente = 500;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int r = 0; r < remetentes; ++r) {
        threads.emplace_back(QThread::create([roteador, r] {
            for (int i = 0; i < porRemetente; ++i)
                roteador->enviaMensagem(QStringLiteral("Origem"), mensagem(QByteArray::number(r), QByteArray::number(i)));
        }));
    }
    for (auto &thread : threads)
        thread->start();
    for (auto &thread : threads)
        QVERIFY(thread->wait(30000));

    // 4 senders times 500 messages gives 2000 deliveries to wait for.
    QTRY_COMPARE_WITH_TIMEOUT(destino->quantas(), remetentes * porRemetente, 30000);
    // A maximum of 1 means no two deliveries overlapped, even with four threads sending at once.
    QCOMPARE(destino->maximoSimultaneas(), 1);
    for (QThread *thread : destino->threads())
        QCOMPARE(thread, roteador->obtemThread());
    // proximo[r] is the next number expected from sender r; each body must equal it, so every
    // sender's order survives even though senders interleave.
    QVector<int> proximo(remetentes, 0);
    for (const pbs::Message &msg : destino->recebidas()) {
        const int r = msg.code().toInt();
        QCOMPARE(msg.content().toInt(), proximo[r]);
        ++proximo[r];
    }
}
