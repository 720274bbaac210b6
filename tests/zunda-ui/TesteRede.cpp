/*
 * Drives the network page of the main window through the JanelaEmTeste harness. A test picks the
 * state, the interfaces, the priorities and the fields, then presses the configure button through
 * consulta. It checks the request map that consulta returns, the message boxes that appear and the
 * calls recorded by the scripted biblioteca. The chosen state decides which interfaces appear and
 * which library function gets called. A check that fails must leave the call list empty but still
 * save the page, which leEstadoRede reads back. init wipes that saved state so each window starts
 * as a first run.
 */
#include "TesteRede.h"

#include "EstadoDaTela.h"
#include "JanelaEmTeste.h"
#include "ViewRede.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The firewall notice that follows the library's answer, as the last new box. It follows a success
// and a timeout, but not a box from a failed field check.
const QString textoImportante = QStringLiteral(
    "informação|Importante|Realize a configuração do Firewall para liberar as seguintes portas: \n \n"
    "Porta UDP 123: utilizada para o sincronismo de relógio (NTP)\n"
    "Porta TCP 443: utilizada para conexão HTTPS com a SEFAZ-SP \n\n"
    "Observação: Caso corra problema de comunicação com a SEFAZ-SP.\n"
    "Verificar com a mesma se o numero da porta TCP foi alterado.");

// isVisibleTo the main window reports whether the widget would show inside that window. This works
// even though the harness window may never be shown on screen.
bool visivel(const JanelaEmTeste &janela, const QString &nome)
{
    return janela.widget(nome)->isVisibleTo(janela.janela());
}

QCheckBox *caixa(const JanelaEmTeste &janela, const QString &nome)
{
    return janela.widget<QCheckBox>(nome);
}

// ativas is a set of letters: 'c' checks the cable, 'w' the Wi-Fi and 'g' the GPRS1, so "cw"
// leaves GPRS1 unchecked. The priorities are combo indexes, where 0 is "Primeira", 1 is "Segunda"
// and 2 is "Terceira".
void configuraInterfaces(JanelaEmTeste &janela, const QString &ativas, int prioridadeCabo, int prioridadeWifi,
                         int prioridadeGprs1, const QString &ssid)
{
    // The state is chosen first because the Wi-Fi and GPRS1 boxes and all the priority combos are
    // hidden outside it.
    janela.escolhe(QStringLiteral("comboBox_estado"), 9); // 23 - CE
    caixa(janela, QStringLiteral("checkBox_caboAtivo"))->setChecked(ativas.contains(QLatin1Char('c')));
    caixa(janela, QStringLiteral("checkBox_wifiAtivo"))->setChecked(ativas.contains(QLatin1Char('w')));
    caixa(janela, QStringLiteral("checkBox_gprs1Ativo"))->setChecked(ativas.contains(QLatin1Char('g')));
    janela.escolhe(QStringLiteral("comboBox_caboPrioridade"), prioridadeCabo);
    janela.escolhe(QStringLiteral("comboBox_wifiPrioridade"), prioridadeWifi);
    janela.escolhe(QStringLiteral("comboBox_gprs1Prioridade"), prioridadeGprs1);
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_wifi_SSID"))->setText(ssid);
}

// The names come back in the fixed order of the list, so a comparison checks both which widgets
// are visible and their order. The first four are IP and port, and the last four are user and
// password.
QStringList widgetsDeProxyVisiveis(const JanelaEmTeste &janela)
{
    QStringList nomes;
    for (const char *nome : {"label_cabo_Proxy_IP", "lineEdit_cabo_Proxy_IP", "label_cabo_Proxy_Porta",
                             "lineEdit_cabo_Proxy_Porta", "label_cabo_Proxy_Usuario", "lineEdit_cabo_Proxy_Usuario",
                             "label_cabo_Proxy_Senha", "lineEdit_cabo_Proxy_Senha"}) {
        if (visivel(janela, QLatin1String(nome)))
            nomes << QLatin1String(nome);
    }
    return nomes;
}

} // namespace

// Without this step a page saved by an earlier test would load into the next window. The SP
// defaults and the "nothing saved" proxy case both depend on it.
void TesteRede::init()
{
    limpaEstadoDaTela();
}

// A primeira partida fica em SP: fora do estado 23, só o cabo, ativo e travado; o pedido leva tudo
// da página, ativa ou não.
void TesteRede::foraDoCearaSoOCabo()
{
    JanelaEmTeste janela;
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_estado"))->currentText(),
             QStringLiteral("35 - SP - SÃO PAULO"));
    QVERIFY(visivel(janela, QStringLiteral("pushButton_Cabo")));
    // The cable is the only interface here, so its button is shown but cannot be pressed.
    QVERIFY(!janela.widget(QStringLiteral("pushButton_Cabo"))->isEnabled());
    for (const char *escondido : {"pushButton_Wifi", "pushButton_GPRS1", "checkBox_wifiAtivo", "checkBox_gprs1Ativo",
                                  "comboBox_caboPrioridade", "comboBox_wifiPrioridade", "comboBox_gprs1Prioridade"})
        QVERIFY2(!visivel(janela, QLatin1String(escondido)), escondido);
    QVERIFY(caixa(janela, QStringLiteral("checkBox_caboAtivo"))->isChecked());
    QVERIFY(!caixa(janela, QStringLiteral("checkBox_caboAtivo"))->isEnabled());

    // Index 1 of the LAN type comes out as "IPFIX" in both the request and the document.
    janela.escolhe(QStringLiteral("comboBox_cabo_tipoLAN"), 1);
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_IP"))->setText(QStringLiteral("192.168.0.10"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_Mascara"))->setText(QStringLiteral("255.255.255.0"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_Gateway"))->setText(QStringLiteral("192.168.0.1"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_DNS1"))->setText(QStringLiteral("192.168.0.1"));
    janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 2);
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_Proxy_IP"))->setText(QStringLiteral("192.168.0.9"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_Proxy_Porta"))->setText(QStringLiteral("3128"));
    // The reply fields are status|code|text. The code and the text become the box "12000 - Rede
    // configurada".
    janela.biblioteca.responde(QStringLiteral("ConfigurarInterfaceDeRede"), QStringLiteral("1|12000|Rede configurada"));

    // consulta presses the button and returns the request that the view built. It returns an empty
    // map when a check refuses the request.
    const IC_param pedido = janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede"));
    // The request has 39 keys. It carries every field of the page, including the Wi-Fi and GPRS1
    // fields that are hidden and inactive.
    QCOMPARE(pedido.size(), 39);
    // The request holds the numeric state code 35, not the index of the combo.
    QCOMPARE(pedido.value(QStringLiteral("estado")), QVariant(35));
    QCOMPARE(pedido.value(QStringLiteral("cabo_Proxy_Tipo")), QVariant(2));
    QCOMPARE(pedido.value(QStringLiteral("wifi_Proxy_Tipo")), QVariant(0));
    QCOMPARE(pedido.value(QStringLiteral("caboAtivo")).toString(), QStringLiteral("sim"));
    QCOMPARE(pedido.value(QStringLiteral("wifiAtivo")).toString(), QStringLiteral("nao"));
    QCOMPARE(pedido.value(QStringLiteral("gprs1Ativo")).toString(), QStringLiteral("nao"));
    // Outside the state, the MF-e is marked as turned off. This matches the call to
    // ConfigurarInterfaceDeRede rather than the MFE variant.
    QCOMPARE(pedido.value(QStringLiteral("MFE_desativado")).toString(), QStringLiteral("sim"));
    QCOMPARE(pedido.value(QStringLiteral("cabo_tipoLAN")).toString(), QStringLiteral("IPFIX"));
    QCOMPARE(pedido.value(QStringLiteral("cabo_LAN_IP")).toString(), QStringLiteral("192.168.0.10"));
    QCOMPARE(pedido.value(QStringLiteral("cabo_LAN_DNS2")).toString(), QStringLiteral("0.0.0.0"));
    QCOMPARE(pedido.value(QStringLiteral("wifi_TipoSeguranca")).toString(), QStringLiteral("Nenhum"));

    // In the recorded call, position 0 holds the function name, position 2 the activation code and
    // position 3 the XML document.
    const QStringList chamada = janela.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), QStringLiteral("ConfigurarInterfaceDeRede"));
    QCOMPARE(chamada.value(2), QStringLiteral("57213864")); // módulo não ativado: o código padrão
    QVERIFY(chamada.value(3).contains(QStringLiteral("<tipoLan>IPFIX</tipoLan><lanIP>192.168.0.10</lanIP>")));
    QVERIFY(chamada.value(3).contains(QStringLiteral("<proxy>2</proxy>")));
    // caixasNovas gives the boxes in the order they appeared: first the result, then the firewall
    // notice.
    QCOMPARE(janela.caixasNovas(), (QStringList{"informação|Resultado|12000 - Rede configurada", textoImportante}));
}

void TesteRede::noCearaAsTresInterfaces()
{
    JanelaEmTeste janela;
    // This is index 9 of the state combo, the same one that configuraInterfaces picks.
    janela.escolhe(QStringLiteral("comboBox_estado"), 9);
    for (const char *aparece : {"pushButton_Wifi", "pushButton_GPRS1", "checkBox_wifiAtivo", "checkBox_gprs1Ativo",
                                "comboBox_caboPrioridade", "comboBox_wifiPrioridade", "comboBox_gprs1Prioridade"})
        QVERIFY2(visivel(janela, QLatin1String(aparece)), aparece);
    QVERIFY(janela.widget(QStringLiteral("pushButton_Cabo"))->isEnabled());
    QVERIFY(caixa(janela, QStringLiteral("checkBox_wifiAtivo"))->isEnabled());
    // When the page enters the state, the two extra interfaces are offered but left off.
    QVERIFY(!caixa(janela, QStringLiteral("checkBox_wifiAtivo"))->isChecked());
    QVERIFY(!caixa(janela, QStringLiteral("checkBox_gprs1Ativo"))->isChecked());

    // The pages are cable at 0, Wi-Fi at 1 and GPRS1 at 2. The interface buttons behave as one
    // exclusive group.
    auto *paginas = janela.widget<QStackedWidget>(QStringLiteral("stackedWidget_Rede"));
    janela.clica(QStringLiteral("pushButton_Wifi"));
    QCOMPARE(paginas->currentIndex(), 1);
    QVERIFY(janela.widget<QPushButton>(QStringLiteral("pushButton_Wifi"))->isChecked());
    QVERIFY(!janela.widget<QPushButton>(QStringLiteral("pushButton_Cabo"))->isChecked());
    QVERIFY(visivel(janela, QStringLiteral("pushButton_configurarRede")));
    janela.clica(QStringLiteral("pushButton_GPRS1"));
    QCOMPARE(paginas->currentIndex(), 2);

    // The cable is unchecked first so that the next step can show that leaving the state forces it
    // back on. It also returns the page to the cable and hides Wi-Fi again.
    caixa(janela, QStringLiteral("checkBox_caboAtivo"))->setChecked(false);
    janela.escolhe(QStringLiteral("comboBox_estado"), 19);
    QCOMPARE(paginas->currentIndex(), 0);
    QVERIFY(janela.widget<QPushButton>(QStringLiteral("pushButton_Cabo"))->isChecked());
    QVERIFY(caixa(janela, QStringLiteral("checkBox_caboAtivo"))->isChecked());
    QVERIFY(!visivel(janela, QStringLiteral("pushButton_Wifi")));
}

void TesteRede::conferenciasRecusamMasGuardam_data()
{
    // Each row sets the active letters, the three priority indexes and the SSID, and gives the
    // error text expected after "aviso|Erro|".
    QTest::addColumn<QString>("ativas");
    QTest::addColumn<int>("prioridadeCabo");
    QTest::addColumn<int>("prioridadeWifi");
    QTest::addColumn<int>("prioridadeGprs1");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("erro");
    QTest::newRow("nenhuma ativa") << "" << 0 << 1 << 2 << "rede" << "Nenhuma interface de rede está ativa";
    // The SSID is missing and the cable and Wi-Fi share a priority, yet only the SSID message
    // appears. This means the SSID check runs before the priority check.
    QTest::newRow("wifi sem SSID antes da prioridade") << "cw" << 0 << 0 << 2 << "" << "SSID deve ser informado.";
    // All three interfaces share index 0, and only the cable and Wi-Fi pair is reported, so the
    // checks stop at the first clash.
    QTest::newRow("cabo e wifi na mesma") << "cwg" << 0 << 0 << 0 << "rede"
                                          << "Erro: Prioridade do Cabo igual à prioridade do Wifi.";
    QTest::newRow("wifi e gprs1 na mesma") << "wg" << 0 << 1 << 1 << "rede"
                                           << "Erro: Prioridade do Wifi igual à prioridade do Gprs1.";
}

// Every row is refused. The request is empty, exactly one error box appears without the firewall
// notice, and nothing reaches the library.
void TesteRede::conferenciasRecusamMasGuardam()
{
    QFETCH(QString, ativas);
    QFETCH(int, prioridadeCabo);
    QFETCH(int, prioridadeWifi);
    QFETCH(int, prioridadeGprs1);
    QFETCH(QString, ssid);
    QFETCH(QString, erro);

    JanelaEmTeste janela;
    configuraInterfaces(janela, ativas, prioridadeCabo, prioridadeWifi, prioridadeGprs1, ssid);
    QCOMPARE(janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede")), IC_param());
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Erro|" + erro});
    QVERIFY(janela.biblioteca.chamadas().isEmpty());

    // The refused page is still saved, so the next window reopens with what the user typed.
    const EstadoTelaRede guardado = leEstadoRede();
    // The saved state keeps the interface flags as "S" or "N", while the request uses "sim" or
    // "nao".
    QCOMPARE(guardado.interfaceWifi, ativas.contains(QLatin1Char('w')) ? QStringLiteral("S") : QStringLiteral("N"));
    QCOMPARE(guardado.interfaceModem1, ativas.contains(QLatin1Char('g')) ? QStringLiteral("S") : QStringLiteral("N"));
    // The priority is saved as the combo index, not as a label such as "Segunda".
    QCOMPARE(guardado.wifi.prioridade, prioridadeWifi);
    QCOMPARE(guardado.ssid, ssid);
}

// As três interfaces do MF-e ativas, com IP fixo e proxy no cabo, tudo preenchido; cada linha estraga
// um campo. Valor de fábrica, endereço fora de 0 a 255 ou porta fora de 1 a 65535: o campo é nomeado
// e nada sai para o equipamento.
void TesteRede::camposConferidosAntesDeEnviar_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("erro");
    // Sem erro: um trecho do documento que vai ao equipamento.
    QTest::addColumn<QString>("noDocumento");
    // Every message about an invalid address ends with this suffix.
    const QString faixa = QStringLiteral(". Cada um dos quatro números vai de 0 a 255.");
    // In the baseline row nothing is broken. The zero-padded DNS 2 reaches the document exactly as
    // typed, leading zeros included.
    QTest::newRow("tudo preenchido") << "" << "" << "" << "<lanDNS2>010.000.000.003</lanDNS2>";
    QTest::newRow("SSID de fábrica") << "lineEdit_wifi_SSID" << "00" << "Informe o nome da rede (SSID)" << "";
    QTest::newRow("código do Wi-Fi de fábrica") << "lineEdit_wifi_CodigoAcesso" << "0"
                                                << "Informe o código de acesso da rede Wi-Fi" << "";
    QTest::newRow("telefone de fábrica") << "lineEdit_gprs1_telefone" << "0" << "Informe o telefone do SIM card 1" << "";
    // The default "0" and an empty field get the same message for the telephone, and likewise for
    // the APN.
    QTest::newRow("telefone vazio") << "lineEdit_gprs1_telefone" << "" << "Informe o telefone do SIM card 1" << "";
    QTest::newRow("APN de fábrica") << "lineEdit_gprs1_APN" << "0" << "Informe o APN do SIM card 1" << "";
    QTest::newRow("APN vazio") << "lineEdit_gprs1_APN" << "" << "Informe o APN do SIM card 1" << "";
    // The baseline sends an empty password, which is accepted, but the default "0" is refused.
    QTest::newRow("senha do modem de fábrica") << "lineEdit_gprs1_senha" << "0"
                                               << "Informe a senha do SIM card 1 (vazia se a operadora não pede)" << "";
    QTest::newRow("IP com parte acima de 255") << "lineEdit_cabo_LAN_IP" << "192.168.1.300"
                                               << "Endereço inválido em IP do cabo: 192.168.1.300" + faixa << "";
    // An address of all zeros counts as missing, so it gets "Informe" and not the invalid-range
    // message.
    QTest::newRow("IP de fábrica") << "lineEdit_cabo_LAN_IP" << "0.0.0.0" << "Informe o endereço em IP do cabo." << "";
    QTest::newRow("máscara com parte acima de 255") << "lineEdit_cabo_LAN_Mascara" << "255.255.256.0"
                                                    << "Endereço inválido em Máscara do cabo: 255.255.256.0" + faixa << "";
    QTest::newRow("DNS 2 vazio vai vazio") << "lineEdit_cabo_LAN_DNS2" << "" << "" << "<lanDNS2></lanDNS2>";
    QTest::newRow("DNS 2 inválido") << "lineEdit_cabo_LAN_DNS2" << "10.0.0.256"
                                    << "Endereço inválido em DNS 2 do cabo: 10.0.0.256" + faixa << "";
    // Zerados, máscara, gateway e primeiro DNS deixam o equipamento sem chegar à Sefaz.
    QTest::newRow("máscara de fábrica") << "lineEdit_cabo_LAN_Mascara" << "0.0.0.0" << "Informe o endereço em Máscara do cabo." << "";
    QTest::newRow("gateway zerado") << "lineEdit_cabo_LAN_Gateway" << "000.000.000.000"
                                    << "Informe o endereço em Gateway do cabo." << "";
    QTest::newRow("DNS 1 de fábrica") << "lineEdit_cabo_LAN_DNS1" << "0.0.0.0" << "Informe o endereço em DNS 1 do cabo." << "";
    QTest::newRow("IP do proxy do Wi-Fi") << "lineEdit_wifi_Proxy_IP" << "300.1.1.1"
                                          << "Endereço inválido em IP do proxy do Wi-Fi: 300.1.1.1" + faixa << "";
    QTest::newRow("IP do proxy do Wi-Fi zerado") << "lineEdit_wifi_Proxy_IP" << "0.0.0.0"
                                                 << "Informe o endereço em IP do proxy do Wi-Fi." << "";
    QTest::newRow("porta do proxy do Wi-Fi") << "lineEdit_wifi_Proxy_Porta" << "70000"
                                             << "Porta inválida no proxy do Wi-Fi: 70000. A porta vai de 1 a 65535." << "";
    QTest::newRow("IP do proxy") << "lineEdit_cabo_Proxy_IP" << "10.0.0.256"
                                 << "Endereço inválido em IP do proxy do cabo: 10.0.0.256" + faixa << "";
    // The values 0 and 65536 lie just outside the range 1 to 65535, while the baseline's 65535 is
    // accepted.
    QTest::newRow("porta zero") << "lineEdit_cabo_Proxy_Porta" << "0"
                                << "Porta inválida no proxy do cabo: 0. A porta vai de 1 a 65535." << "";
    QTest::newRow("porta acima de 65535") << "lineEdit_cabo_Proxy_Porta" << "65536"
                                          << "Porta inválida no proxy do cabo: 65536. A porta vai de 1 a 65535." << "";
    // An empty port gets the "Informe" message, not the invalid-port message used for 0 or 70000.
    QTest::newRow("porta vazia") << "lineEdit_cabo_Proxy_Porta" << "" << "Informe a porta do proxy do cabo, de 1 a 65535." << "";
}

void TesteRede::camposConferidosAntesDeEnviar()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, erro);
    QFETCH(QString, noDocumento);

    JanelaEmTeste janela;
    // With all three interfaces on, distinct priorities 0, 1 and 2 and an SSID, no check on the
    // interfaces themselves fires. Only the broken field of the row can refuse the request.
    configuraInterfaces(janela, QStringLiteral("cwg"), 0, 1, 2, QStringLiteral("LOJA"));
    janela.escolhe(QStringLiteral("comboBox_cabo_tipoLAN"), 1);
    // Cable proxy type 1 shows user and password, as regraDoProxy shows. Wi-Fi proxy type 2 only
    // needs IP and port.
    janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 1);
    janela.escolhe(QStringLiteral("comboBox_wifi_Proxy_Tipo"), 2);
    // Security index 3 is WPA2-PERSONAL, which is why the Wi-Fi access code is required.
    janela.escolhe(QStringLiteral("comboBox_wifi_TipoSeguranca"), 3);
    const QPair<const char *, const char *> preenchidos[] = {
        {"lineEdit_cabo_LAN_IP", "10.0.0.2"},     {"lineEdit_cabo_LAN_Mascara", "255.255.255.0"},
        {"lineEdit_cabo_LAN_Gateway", "10.0.0.1"}, {"lineEdit_cabo_LAN_DNS1", "10.0.0.1"},
        {"lineEdit_cabo_LAN_DNS2", "010.000.000.003"}, {"lineEdit_cabo_Proxy_IP", "10.0.0.9"},
        {"lineEdit_cabo_Proxy_Porta", "65535"},   {"lineEdit_cabo_Proxy_Usuario", "loja"},
        {"lineEdit_cabo_Proxy_Senha", "segredo"}, {"lineEdit_wifi_CodigoAcesso", "senha-wifi"},
        {"lineEdit_gprs1_telefone", "*99#"},      {"lineEdit_gprs1_APN", "apn.teste"},
        {"lineEdit_gprs1_usuario", ""},           {"lineEdit_gprs1_senha", ""},
        {"lineEdit_wifi_Proxy_IP", "10.0.0.8"},   {"lineEdit_wifi_Proxy_Porta", "3128"},
    };
    for (const auto &preenchido : preenchidos)
        janela.widget<QLineEdit>(QLatin1String(preenchido.first))->setText(QLatin1String(preenchido.second));
    // The row's field is written after the baseline and replaces it. An empty campo leaves the
    // baseline whole.
    if (!campo.isEmpty())
        janela.widget<QLineEdit>(campo)->setText(valor);
    // Only the baseline and the empty DNS 2 row get as far as this answer. Every other row stops
    // before the library.
    janela.biblioteca.responde(QStringLiteral("ConfigurarInterfaceDeRedeMFE"), QStringLiteral("1|12000|Rede configurada"));

    const IC_param pedido = janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede"));
    if (erro.isEmpty()) {
        QCOMPARE(pedido.value(QStringLiteral("gprs1_APN")).toString(), QStringLiteral("apn.teste"));
        const QStringList chamada = janela.biblioteca.ultimaChamada();
        QCOMPARE(chamada.value(0), QStringLiteral("ConfigurarInterfaceDeRedeMFE"));
        // The document itself is printed on failure, to show which fragment is missing.
        QVERIFY2(chamada.value(3).contains(noDocumento), qPrintable(chamada.value(3)));
        return;
    }
    QCOMPARE(pedido, IC_param());
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Erro|" + erro});
    QVERIFY(janela.biblioteca.chamadas().isEmpty());
}

void TesteRede::prioridadesDistintasVaoParaOMfe()
{
    JanelaEmTeste janela;
    // Wi-Fi and GPRS1 share index 0 here, yet the request goes through because GPRS1 is unchecked.
    configuraInterfaces(janela, QStringLiteral("cw"), 1, 0, 0, QStringLiteral("rede"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_wifi_CodigoAcesso"))->setText(QStringLiteral("senha-wifi"));
    janela.biblioteca.responde(QStringLiteral("ConfigurarInterfaceDeRedeMFE"), QStringLiteral("1|12000|Rede configurada"));

    const IC_param pedido = janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede"));
    QCOMPARE(pedido.value(QStringLiteral("estado")), QVariant(23));
    // The request carries the priority labels, not the indexes. Cable index 1 becomes "Segunda"
    // and Wi-Fi index 0 becomes "Primeira".
    QCOMPARE(pedido.value(QStringLiteral("caboPrioridade")).toString(), QStringLiteral("Segunda"));
    QCOMPARE(pedido.value(QStringLiteral("wifiPrioridade")).toString(), QStringLiteral("Primeira"));
    QCOMPARE(pedido.value(QStringLiteral("wifi_CodigoAcesso")).toString(), QStringLiteral("senha-wifi"));
    const QStringList chamada = janela.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), QStringLiteral("ConfigurarInterfaceDeRedeMFE"));
    // The document opens with the Wi-Fi entry, which is the interface given "Primeira" here.
    QVERIFY(chamada.value(3).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><tipoInter>WIFI")));
    // A successful send also saves the Wi-Fi access code.
    QCOMPARE(leEstadoRede().codigoAcesso, QStringLiteral("senha-wifi"));
}

void TesteRede::importanteDepoisDeTodaResposta()
{
    JanelaEmTeste janela;
    // No answer is scripted, so the harness reports a timeout. The notice still follows the error
    // box.
    janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede")); // o driver de teste não responde
    QCOMPARE(janela.caixasNovas(),
             (QStringList{"aviso|Erro de operação|Tempo esgotado para resposta.\nO computador não falou com o "
                          "equipamento: veja se o cabo USB está ligado, se o equipamento está aceso e se o serviço "
                          "Zuraduvuduz está rodando.",
                          textoImportante}));
}

// Proxy transparente esconde usuário e senha; ao carregar, qualquer proxy guardado mostra os oito.
void TesteRede::regraDoProxy()
{
    const QStringList todos{"label_cabo_Proxy_IP", "lineEdit_cabo_Proxy_IP", "label_cabo_Proxy_Porta",
                            "lineEdit_cabo_Proxy_Porta", "label_cabo_Proxy_Usuario", "lineEdit_cabo_Proxy_Usuario",
                            "label_cabo_Proxy_Senha", "lineEdit_cabo_Proxy_Senha"};
    {
        JanelaEmTeste janela;
        // With nothing saved, the proxy type is 0 and none of the eight widgets show.
        QCOMPARE(widgetsDeProxyVisiveis(janela), QStringList()); // nada guardado: tipo 0
        janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 2);
        QCOMPARE(widgetsDeProxyVisiveis(janela), todos.mid(0, 4));
        janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 1);
        QCOMPARE(widgetsDeProxyVisiveis(janela), todos);
        janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 2);
        // The result is ignored. Pressing the button saves type 2 with the page, and the window is
        // then destroyed at the end of the block, before the next one is built.
        janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede"));
    }
    JanelaEmTeste carregada;
    QCOMPARE(widgetsDeProxyVisiveis(carregada), todos);
}

void TesteRede::carregaOQueFoiGuardado()
{
    EstadoTelaRede estado;
    estado.interfaceCabo = QStringLiteral("S");
    estado.interfaceWifi = QStringLiteral("S");
    estado.interfaceModem1 = QStringLiteral("S");
    // Index 2 must come back as "Terceira", and the Wi-Fi's 1 as "Segunda".
    estado.cabo.prioridade = 2;
    estado.cabo.tipoLan = 1;
    estado.cabo.ip = QStringLiteral("10.0.0.2");
    estado.cabo.proxySenha = QStringLiteral("segredo");
    estado.wifi.prioridade = 1;
    estado.ssid = QStringLiteral("minha-rede");
    // Index 3 of the security combo shows as "WPA2-PERSONAL".
    estado.tipoSeguranca = 3;
    estado.modem1.apn = QStringLiteral("apn.exemplo");
    // The second modem's APN is saved, but the gprs2 field still loads empty.
    estado.modem2.apn = QStringLiteral("apn.do.segundo");
    gravaEstadoRede(estado);
    // This stores 9, the same value that configuraInterfaces picks in the state combo. The three
    // interface boxes are then expected checked on load.
    gravaEstadoFederacao(9);

    JanelaEmTeste janela;
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_caboPrioridade"))->currentText(), QStringLiteral("Terceira"));
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_wifiPrioridade"))->currentText(), QStringLiteral("Segunda"));
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_wifi_TipoSeguranca"))->currentText(),
             QStringLiteral("WPA2-PERSONAL"));
    // The saved LAN type 1 makes the fixed-address group visible with its saved IP.
    QVERIFY(visivel(janela, QStringLiteral("groupBox_cabo_LAN")));
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_IP"))->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_Proxy_Senha"))->text(), QStringLiteral("segredo"));
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_wifi_SSID"))->text(), QStringLiteral("minha-rede"));
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_gprs1_APN"))->text(), QStringLiteral("apn.exemplo"));
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_gprs2_APN"))->text(), QString());
    QVERIFY(caixa(janela, QStringLiteral("checkBox_caboAtivo"))->isChecked());
    QVERIFY(caixa(janela, QStringLiteral("checkBox_wifiAtivo"))->isChecked());
    QVERIFY(caixa(janela, QStringLiteral("checkBox_gprs1Ativo"))->isChecked());
}
