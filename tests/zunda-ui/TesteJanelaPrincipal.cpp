#include "TesteJanelaPrincipal.h"

#include "Estilos.h"
#include "JanelaEmTeste.h"
#include "PartidaDoZunda.h"
#include "PortaLivre.h"
#include "ServidorNtpDeTeste.h"
#include "ServidorHttpsLocal.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

const char *const botoesDasAbas[] = {"toolButton_Ativacao", "toolButton_Vinculacao", "toolButton_TrocarCod",
                                     "toolButton_Funcao", "toolButton_Rede"};

QStringList marcados(const JanelaEmTeste &janela)
{
    QStringList nomes;
    for (const char *botao : botoesDasAbas) {
        if (janela.widget<QToolButton>(QLatin1String(botao))->isChecked())
            nomes << QLatin1String(botao);
    }
    return nomes;
}

QString textoDe(const JanelaEmTeste &janela, const char *rotulo)
{
    return janela.widget<QLabel>(QLatin1String(rotulo))->text();
}

void iniciaCicloDasSondas(const JanelaEmTeste &janela)
{
    QMetaObject::invokeMethod(janela.janela(), "on_verifyPort");
}

} // namespace

void TesteJanelaPrincipal::init()
{
    limpaEstadoDaTela();
    m_ntpAnterior = qgetenv("ZUNDA_NTP");
    m_sefazAnterior = qgetenv("ZUNDA_SEFAZ_URL");
}

void TesteJanelaPrincipal::cleanup()
{
    qputenv("ZUNDA_NTP", m_ntpAnterior);
    qputenv("ZUNDA_SEFAZ_URL", m_sefazAnterior);
}

// Os botões não são exclusivos entre si; cada clique, até no já marcado, deixa um só marcado.
void TesteJanelaPrincipal::abreNaRedeComUmSoBotaoMarcado()
{
    JanelaEmTeste janela;
    auto *paginas = janela.widget<QStackedWidget>(QStringLiteral("stackedWidget"));
    QCOMPARE(paginas->currentIndex(), 4);
    QCOMPARE(marcados(janela), QStringList{"toolButton_Rede"});

    const int sequencia[] = {0, 0, 3, 1, 2, 2, 4, 1};
    for (int pagina : sequencia) {
        janela.clica(QLatin1String(botoesDasAbas[pagina]));
        QCOMPARE(paginas->currentIndex(), pagina);
        QCOMPARE(marcados(janela), QStringList{QLatin1String(botoesDasAbas[pagina])});
    }
}

void TesteJanelaPrincipal::larguraFixaEAlturaLimitada()
{
    JanelaEmTeste janela;
    QCOMPARE(janela.janela()->size(), QSize(510, 702));
    janela.janela()->resize(900, 900);
    QCOMPARE(janela.janela()->size(), QSize(510, 710));
    janela.janela()->resize(200, 200);
    QCOMPARE(janela.janela()->size(), QSize(510, 627));
}

void TesteJanelaPrincipal::estilosDepoisDaPartida()
{
    QTest::ignoreMessage(QtWarningMsg, "[mainWindow2] Carregando estilos");
    JanelaEmTeste janela;
    QTRY_COMPARE(janela.janela()->styleSheet(), ESTILO_JANELA);
    QCOMPARE(janela.widget(QStringLiteral("stackedWidget"))->styleSheet(), ESTILO_PAGINAS);
    QCOMPARE(janela.widget(QStringLiteral("pushButton_Wifi"))->styleSheet(), ESTILO_BOTOES_INTERFACE);
}

// Servidor de hora mudo e porta do serviço fechada: o NTP falha pelo tempo, o serviço pela recusa.
void TesteJanelaPrincipal::sondasSemRespostaFalham()
{
    ServidorNtpDeTeste mudo(48, false);
    qputenv("ZUNDA_NTP", mudo.endereco());
    qputenv("ZUNDA_SEFAZ_URL", QByteArray("https://127.0.0.1:") + QByteArray::number(portaLivre()) + "/");
    QElapsedTimer desdeAConstrucao;
    desdeAConstrucao.start();
    JanelaEmTeste janela;
    QCOMPARE(textoDe(janela, "label_ntp"), QStringLiteral("Serviço NTP (Porta 123): Conectando..."));
    QCOMPARE(textoDe(janela, "label_sefaztest"), QStringLiteral("Serviço Sefaz (Porta 443): Conectando..."));
    QTRY_COMPARE(mudo.pedidos, 1); // a primeira consulta sai na construção

    iniciaCicloDasSondas(janela);
    QTRY_COMPARE(textoDe(janela, "label_sefaztest"), QStringLiteral("Serviço Sefaz (Porta 443): Falha de Conexão!"));
    QCOMPARE(textoDe(janela, "label_ntp"), QStringLiteral("Serviço NTP (Porta 123): Conectando..."));
    QTRY_COMPARE_WITH_TIMEOUT(textoDe(janela, "label_ntp"), QStringLiteral("Serviço NTP (Porta 123): Falha de Conexão!"),
                              30000);
    // A da construção e a do ciclo pedido; numa máquina ocupada, também as dos ciclos de 10 s da
    // própria janela que couberem no tempo decorrido, nunca mais que uma por ciclo.
    const qint64 ciclosDaJanela = desdeAConstrucao.elapsed() / 10000;
    QVERIFY2(mudo.pedidos >= 2 && mudo.pedidos <= 2 + ciclosDaJanela,
             qPrintable(QStringLiteral("%1 pedidos em %2 ms").arg(mudo.pedidos).arg(desdeAConstrucao.elapsed())));
}

// Um servidor de hora que responde e um HTTPS com certificado autoassinado, que conta como alcançável.
void TesteJanelaPrincipal::sondasQueRespondem()
{
    ServidorNtpDeTeste servidorDeHora;
    ServidorHttpsLocal servidorHttps;
    QString erro;
    QVERIFY2(servidorHttps.carregaCertificado(QStringLiteral(DIRETORIO_DOS_DADOS "/certificado-de-teste.pem"),
                                              QStringLiteral(DIRETORIO_DOS_DADOS "/chave-de-teste.pem"), &erro)
                 && servidorHttps.escuta(0, &erro),
             qPrintable(erro));
    qputenv("ZUNDA_NTP", servidorDeHora.endereco());
    qputenv("ZUNDA_SEFAZ_URL", QByteArray("https://127.0.0.1:") + QByteArray::number(servidorHttps.serverPort())
                                   + "/CfeServicoNacional/CfeServicoNacional.asmx?WSDL");
    JanelaEmTeste janela;

    const QString hora = servidorDeHora.referencia.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QTRY_COMPARE(textoDe(janela, "label_ntp"), QStringLiteral("Serviço NTP (Porta 123): ") + hora);
    QCOMPARE(textoDe(janela, "label_sefaztest"), QStringLiteral("Serviço Sefaz (Porta 443): Conectando..."));

    iniciaCicloDasSondas(janela);
    QTRY_COMPARE_WITH_TIMEOUT(textoDe(janela, "label_sefaztest"), QStringLiteral("Serviço Sefaz (Porta 443): OK"), 30000);
    // O log diz o mesmo que o rótulo: depois da falha do canal seguro, que o servidor respondeu, e por quê.
    QVERIFY(janela.log.algumaContem(
        QStringLiteral("Serviço Sefaz alcançável (OK): o servidor respondeu e só o canal seguro foi recusado (")));
    QTRY_COMPARE(servidorDeHora.pedidos, 2);
    QCOMPARE(textoDe(janela, "label_ntp"), QStringLiteral("Serviço NTP (Porta 123): ") + hora);
}

// O executável de verdade sobe, desenha a janela principal e, no modo de medida da partida,
// diz quando pelo mesmo relógio de quem o iniciou e sai.
void TesteJanelaPrincipal::executavelDesenhaAJanelaEDizQuando()
{
    PartidaDoZunda partida(QStringLiteral(EXECUTAVEL_ZUNDA));
    QVERIFY(partida.copiado());
    QVERIFY2(partida.parte(), partida.saida().constData());
    QVERIFY(partida.ateODesenhoMs() >= 0 && partida.ateODesenhoMs() <= partida.ateASaidaMs());
    // Log e ini ficam junto do executável.
    QVERIFY(!QDir(partida.diretorio()).entryList({QStringLiteral("ZUNDA-*.log")}).isEmpty());
}
