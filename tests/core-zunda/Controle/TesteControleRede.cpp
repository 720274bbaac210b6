/*
 * Checks how network requests become XML configuration documents and how ControleRede sends them.
 * DocumentoDeRede is tested directly: cabo, wifi and modem each build one interface's document,
 * and porPrioridade and juntaPorPrioridade place documents into three slots, each ending in '|'.
 * The other tests run m_rede.consulta against AmbienteDeControle's fake library. There, estado
 * "23" picks the MF-e export, which gets the prioritized string, while the base estado picks the
 * SAT export, which gets only the cable document. Every request starts from PedidosDasTelas::rede
 * with code abcd1234 and is changed through alterado.
 */
#include "TesteControleRede.h"

#include "AmbienteDeControle.h"
#include "DocumentoDeRede.h"
#include "PedidosDasTelas.h"

#include <QtTest>

namespace {

const QString declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

IC_param alterado(const IC_param &mudancas)
{
    return PedidosDasTelas::alterado(PedidosDasTelas::rede("abcd1234"), mudancas);
}

// Prefixes the XML declaration and wraps the elements in <config>, the shape every non-empty
// expected document has.
QString config(const QString &elementos)
{
    return declaracao + "<config>" + elementos + "</config>";
}

// The cable document for the base request: DHCP, no proxy.
const QString caboDhcp = config("<tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy>");
// IPFIX puts the five addressing elements before proxy, and proxy type 2 adds only address and
// port.
const QString caboIpfixProxy2 =
    config("<tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan><lanIP>10.0.0.108</lanIP>"
           "<lanMask>255.255.255.0</lanMask><lanGW>10.0.0.1</lanGW><lanDNS1>8.8.8.8</lanDNS1>"
           "<lanDNS2>8.8.4.4</lanDNS2><proxy>2</proxy><proxy_ip>10.0.0.2</proxy_ip><proxy_porta>3128</proxy_porta>");
const QString wifiDhcp = config("<tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy><SSID>Loja</SSID>"
                                "<codigo>senhaWifi7</codigo><seg>WPA2</seg>");
const QString modem = config("<tipoInter>GPR1</tipoInter><tipoLan>DHCP</tipoLan><phone>*99#</phone>"
                             "<APN>tim.br</APN><usuario>tim</usuario><senha>senhaModem5</senha><proxy>0</proxy>");

} // namespace

void TesteControleRede::documentoDeUmaInterface_data()
{
    QTest::addColumn<IC_param>("mudancas");
    QTest::addColumn<QString>("cabo");
    QTest::addColumn<QString>("wifi");
    QTest::addColumn<QString>("modem");

    // An inactive interface yields an empty string, not an empty <config>.
    QTest::newRow("só o cabo, DHCP") << IC_param{} << caboDhcp << "" << "";
    QTest::newRow("IPFIX com proxy 2") << IC_param{{"cabo_tipoLAN", "IPFIX"}, {"cabo_Proxy_Tipo", "2"}}
                                       << caboIpfixProxy2 << "" << "";
    // Proxy type 1 adds user and password after address and port. An unknown type such as 3 drops
    // even the <proxy> element.
    QTest::newRow("proxy 1 completo")
        << IC_param{{"cabo_Proxy_Tipo", "1"}}
        << config("<tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>1</proxy><proxy_ip>10.0.0.2</proxy_ip>"
                  "<proxy_porta>3128</proxy_porta><proxy_user>usuarioProxy</proxy_user>"
                  "<proxy_senha>senhaProxy9</proxy_senha>")
        << "" << "";
    QTest::newRow("proxy desconhecido") << IC_param{{"cabo_Proxy_Tipo", "3"}}
                                        << config("<tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan>") << "" << "";
    // tipoLAN is copied as written, so lowercase dhcp stays lowercase.
    QTest::newRow("dhcp minúsculo") << IC_param{{"cabo_tipoLAN", "dhcp"}}
                                    << config("<tipoInter>ETHE</tipoInter><tipoLan>dhcp</tipoLan><proxy>0</proxy>")
                                    << "" << "";
    // Only the exact lowercase "sim" switches an interface on.
    QTest::newRow("Sim não é sim") << IC_param{{"caboAtivo", "Sim"}} << "" << "" << "";
    QTest::newRow("todas") << IC_param{{"wifiAtivo", "sim"}, {"gprs1Ativo", "sim"}} << caboDhcp << wifiDhcp << modem;
    // The five XML special characters < & > " ' become &lt; &amp; &gt; &quot; &apos;. In the Wi-Fi
    // document, proxy elements come before SSID, codigo and seg.
    QTest::newRow("Wi-Fi com IP fixo e caracteres do XML")
        << IC_param{{"caboAtivo", "nao"}, {"wifiAtivo", "sim"}, {"wifi_tipoLAN", "IPFIX"}, {"wifi_SSID", "a<&b"},
                    {"wifi_CodigoAcesso", "x\"y'z>"}}
        << ""
        << config("<tipoInter>WIFI</tipoInter><tipoLan>IPFIX</tipoLan><lanIP>192.168.1.50</lanIP>"
                  "<lanMask>255.255.255.0</lanMask><lanGW>192.168.1.1</lanGW><lanDNS1>1.1.1.1</lanDNS1>"
                  "<lanDNS2>1.0.0.1</lanDNS2><proxy>0</proxy><SSID>a&lt;&amp;b</SSID>"
                  "<codigo>x&quot;y&apos;z&gt;</codigo><seg>WPA2</seg>")
        << "";
    QTest::newRow("Wi-Fi com proxy 1")
        << IC_param{{"caboAtivo", "nao"}, {"wifiAtivo", "sim"}, {"wifi_Proxy_Tipo", "1"}} << ""
        << config("<tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><proxy>1</proxy><proxy_ip>192.168.1.2</proxy_ip>"
                  "<proxy_porta>8080</proxy_porta><proxy_user>proxyWifi</proxy_user>"
                  "<proxy_senha>senhaWifiProxy</proxy_senha><SSID>Loja</SSID><codigo>senhaWifi7</codigo><seg>WPA2</seg>")
        << "";
    QTest::newRow("Wi-Fi com proxy transparente")
        << IC_param{{"caboAtivo", "nao"}, {"wifiAtivo", "sim"}, {"wifi_Proxy_Tipo", "2"}} << ""
        << config("<tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><proxy>2</proxy><proxy_ip>192.168.1.2</proxy_ip>"
                  "<proxy_porta>8080</proxy_porta><SSID>Loja</SSID><codigo>senhaWifi7</codigo><seg>WPA2</seg>")
        << "";
    // Escaping applies to every value, here the proxy user and the modem password, not only to the
    // Wi-Fi fields.
    QTest::newRow("usuário de proxy e senha de modem escapados")
        << IC_param{{"cabo_Proxy_Tipo", "1"}, {"cabo_Proxy_Usuario", "a&b"}, {"gprs1Ativo", "sim"},
                    {"gprs1_senha", "<s>"}}
        << config("<tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>1</proxy><proxy_ip>10.0.0.2</proxy_ip>"
                  "<proxy_porta>3128</proxy_porta><proxy_user>a&amp;b</proxy_user>"
                  "<proxy_senha>senhaProxy9</proxy_senha>")
        << ""
        << config("<tipoInter>GPR1</tipoInter><tipoLan>DHCP</tipoLan><phone>*99#</phone><APN>tim.br</APN>"
                  "<usuario>tim</usuario><senha>&lt;s&gt;</senha><proxy>0</proxy>");
}

void TesteControleRede::documentoDeUmaInterface()
{
    QFETCH(IC_param, mudancas);
    QFETCH(QString, cabo);
    QFETCH(QString, wifi);
    QFETCH(QString, modem);

    // Each builder reads the whole request, so the same request goes to all three.
    const IC_param pedido = alterado(mudancas);
    QCOMPARE(DocumentoDeRede::cabo(pedido), cabo);
    QCOMPARE(DocumentoDeRede::wifi(pedido), wifi);
    QCOMPARE(DocumentoDeRede::modem(pedido), modem);
}

void TesteControleRede::documentoPorPrioridade_data()
{
    QTest::addColumn<IC_param>("mudancas");
    QTest::addColumn<QString>("configuracao");
    QTest::addColumn<QStringList>("avisos");

    // Slots are filled in priority order and each is followed by "|". An empty slot stays empty
    // and logs "Faltou prioridade N". Once the modem takes Primeira, the active cable gets no slot
    // at all.
    QTest::newRow("Wi-Fi primeiro, cabo depois")
        << IC_param{{"wifiAtivo", "sim"}, {"wifiPrioridade", "Primeira"}, {"caboPrioridade", "Segunda"}}
        << wifiDhcp + "|" + caboDhcp + "||" << QStringList{"[ControleRede] Faltou prioridade 3"};
    QTest::newRow("modem vence o cabo")
        << IC_param{{"gprs1Ativo", "sim"}, {"gprs1Prioridade", "Primeira"}}
        << modem + "|||"
        << QStringList{"[ControleRede] Faltou prioridade 2", "[ControleRede] Faltou prioridade 3"};
    QTest::newRow("as três") << IC_param{{"wifiAtivo", "sim"}, {"gprs1Ativo", "sim"}}
                             << caboDhcp + "|" + wifiDhcp + "|" + modem + "|" << QStringList{};
    QTest::newRow("nenhuma") << IC_param{{"caboAtivo", "nao"}} << "|||"
                             << QStringList{"[ControleRede] Faltou prioridade 1", "[ControleRede] Faltou prioridade 2",
                                            "[ControleRede] Faltou prioridade 3"};
}

void TesteControleRede::documentoPorPrioridade()
{
    QFETCH(IC_param, mudancas);
    QFETCH(QString, configuracao);
    QFETCH(QStringList, avisos);

    // ignoreMessage makes each listed warning expected: it is not printed, and the test fails if
    // it is never emitted.
    for (const QString &aviso : avisos)
        QTest::ignoreMessage(QtWarningMsg, aviso.toUtf8().constData());
    QCOMPARE(DocumentoDeRede::porPrioridade(alterado(mudancas)), configuracao);
}

// Os documentos lidos de um arquivo (zunda-cli) saem como os montados da página: um "|" num valor não
// parte a chamada em mais prioridades.
void TesteControleRede::documentosProntosJuntadosDoMesmoJeito()
{
    // A single document still yields three slots, itself plus "|||", and its own "|" is written as
    // &#124;.
    QCOMPARE(DocumentoDeRede::juntaPorPrioridade({"<config><SSID>Loja|1</SSID></config>"}),
             QStringLiteral("<config><SSID>Loja&#124;1</SSID></config>|||"));
    // Three documents give "a|b|c|": every document, including the last, is followed by "|".
    QCOMPARE(DocumentoDeRede::juntaPorPrioridade({"a", "b", "c"}), QStringLiteral("a|b|c|"));
}

void TesteControleRede::satConfiguraSoOCabo()
{
    AmbienteDeControle ambiente;
    // The extra fields x and y after the message do not change msgRetornoSAT.
    ambiente.biblioteca.responde("ConfigurarInterfaceDeRede", "000012|12000|Rede configurada com sucesso|x|y");

    // With the base estado, the SAT export gets only the cable document, with no "|" separators.
    auto desfecho = m_rede.consulta(alterado({{"cabo_tipoLAN", "IPFIX"}, {"cabo_Proxy_Tipo", "2"}}));
    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Rede configurada com sucesso"));
    // Position 1 of the call is taken from the call itself, so it is left unchecked.
    QCOMPARE(ambiente.biblioteca.ultimaChamada(),
             (QStringList{"ConfigurarInterfaceDeRede", ambiente.biblioteca.ultimaChamada().value(1), "abcd1234",
                          caboIpfixProxy2}));

    // Só o Wi-Fi ativo: o SAT recebe uma configuração vazia.
    desfecho = m_rede.consulta(alterado({{"caboAtivo", "nao"}, {"wifiAtivo", "sim"}}));
    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    QCOMPARE(ambiente.biblioteca.ultimaChamada().mid(2), (QStringList{"abcd1234", ""}));
}

void TesteControleRede::mfeConfiguraPorPrioridade()
{
    AmbienteDeControle ambiente;
    ambiente.biblioteca.responde("ConfigurarInterfaceDeRedeMFE", "000013|12000|Rede configurada com sucesso||");

    // estado "23" switches to the MF-e export, which receives all three documents joined by
    // priority.
    const auto desfecho = m_rede.consulta(alterado(
        {{"estado", "23"}, {"wifiAtivo", "sim"}, {"gprs1Ativo", "sim"}}));

    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    const QStringList chamada = ambiente.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), QString("ConfigurarInterfaceDeRedeMFE"));
    QCOMPARE(chamada.mid(2), (QStringList{"abcd1234", caboDhcp + "|" + wifiDhcp + "|" + modem + "|"}));
    // Nenhum segredo do pedido vai parar no log.
    for (const char *segredo : {"abcd1234", "senhaProxy9", "senhaWifi7", "senhaModem5"})
        QVERIFY2(!ambiente.logContem(segredo), segredo);
}

void TesteControleRede::mfeDesativadoUsaOCodigoPadrao()
{
    AmbienteDeControle ambiente;
    ambiente.biblioteca.responde("ConfigurarInterfaceDeRede", "000014|12000|Rede configurada com sucesso||");

    // With MFE_desativado "sim", an empty code and a non-matching confirmation still reach the
    // driver, and the call carries 57213864 in place of the empty code. In falhasAntesDoDriver,
    // the same mismatch with MF-e active fails with -3.
    const auto desfecho =
        m_rede.consulta(alterado({{"MFE_desativado", "sim"}, {"codigo", ""}, {"confCod", "x"}}));

    QCOMPARE(desfecho.passos, (QVector<int>{1, 5}));
    QCOMPARE(ambiente.biblioteca.ultimaChamada().value(2), QString("57213864"));

    // Outro equipamento, outro código de fábrica: o do ini vale, e não vai para o log.
    ambiente.configuracao.atualizaParametroString("CADASTRO", "CodigoPadrao", "fab0042x");
    m_rede.consulta(alterado({{"MFE_desativado", "sim"}, {"codigo", ""}, {"confCod", "x"}}));
    QCOMPARE(ambiente.biblioteca.ultimaChamada().value(2), QString("fab0042x"));
    QVERIFY(!ambiente.logContem("fab0042x"));
}

void TesteControleRede::falhasAntesDoDriver_data()
{
    QTest::addColumn<IC_param>("mudancas");
    QTest::addColumn<QVector<int>>("passos");

    // APN is checked even though the base request keeps the modem off, and removing it fails with
    // -5.
    QTest::newRow("sem APN") << IC_param{{"gprs1_APN", QVariant()}} << QVector<int>{1, -5};
    // 33 characters fails with -2, a different step from the -4 of a short code.
    QTest::newRow("código longo") << IC_param{{"codigo", QString(33, 'a')}} << QVector<int>{1, -2};
    QTest::newRow("código diferente, MF-e ativo") << IC_param{{"confCod", "abcd1235"}} << QVector<int>{1, -3};
}

void TesteControleRede::falhasAntesDoDriver()
{
    QFETCH(IC_param, mudancas);
    QFETCH(QVector<int>, passos);
    AmbienteDeControle ambiente;
    ambiente.confereFalhaAntesDoDriver([&] { return m_rede.consulta(alterado(mudancas)); }, passos);
}
