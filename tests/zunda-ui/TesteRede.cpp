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

const QString textoImportante = QStringLiteral(
    "informação|Importante|Realize a configuração do Firewall para liberar as seguintes portas: \n \n"
    "Porta UDP 123: utilizada para o sincronismo de relógio (NTP)\n"
    "Porta TCP 443: utilizada para conexão HTTPS com a SEFAZ-SP \n\n"
    "Observação: Caso corra problema de comunicação com a SEFAZ-SP.\n"
    "Verificar com a mesma se o numero da porta TCP foi alterado.");

bool visivel(const JanelaEmTeste &janela, const QString &nome)
{
    return janela.widget(nome)->isVisibleTo(janela.janela());
}

QCheckBox *caixa(const JanelaEmTeste &janela, const QString &nome)
{
    return janela.widget<QCheckBox>(nome);
}

void configuraInterfaces(JanelaEmTeste &janela, const QString &ativas, int prioridadeCabo, int prioridadeWifi,
                         int prioridadeGprs1, const QString &ssid)
{
    janela.escolhe(QStringLiteral("comboBox_estado"), 9); // 23 - CE
    caixa(janela, QStringLiteral("checkBox_caboAtivo"))->setChecked(ativas.contains(QLatin1Char('c')));
    caixa(janela, QStringLiteral("checkBox_wifiAtivo"))->setChecked(ativas.contains(QLatin1Char('w')));
    caixa(janela, QStringLiteral("checkBox_gprs1Ativo"))->setChecked(ativas.contains(QLatin1Char('g')));
    janela.escolhe(QStringLiteral("comboBox_caboPrioridade"), prioridadeCabo);
    janela.escolhe(QStringLiteral("comboBox_wifiPrioridade"), prioridadeWifi);
    janela.escolhe(QStringLiteral("comboBox_gprs1Prioridade"), prioridadeGprs1);
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_wifi_SSID"))->setText(ssid);
}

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
    QVERIFY(!janela.widget(QStringLiteral("pushButton_Cabo"))->isEnabled());
    for (const char *escondido : {"pushButton_Wifi", "pushButton_GPRS1", "checkBox_wifiAtivo", "checkBox_gprs1Ativo",
                                  "comboBox_caboPrioridade", "comboBox_wifiPrioridade", "comboBox_gprs1Prioridade"})
        QVERIFY2(!visivel(janela, QLatin1String(escondido)), escondido);
    QVERIFY(caixa(janela, QStringLiteral("checkBox_caboAtivo"))->isChecked());
    QVERIFY(!caixa(janela, QStringLiteral("checkBox_caboAtivo"))->isEnabled());

    janela.escolhe(QStringLiteral("comboBox_cabo_tipoLAN"), 1);
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_IP"))->setText(QStringLiteral("192.168.0.10"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_DNS2"))->clear();
    janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 2);
    janela.biblioteca.responde(QStringLiteral("ConfigurarInterfaceDeRede"), QStringLiteral("1|12000|Rede configurada"));

    const IC_param pedido = janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede"));
    QCOMPARE(pedido.size(), 39);
    QCOMPARE(pedido.value(QStringLiteral("estado")), QVariant(35));
    QCOMPARE(pedido.value(QStringLiteral("cabo_Proxy_Tipo")), QVariant(2));
    QCOMPARE(pedido.value(QStringLiteral("wifi_Proxy_Tipo")), QVariant(0));
    QCOMPARE(pedido.value(QStringLiteral("caboAtivo")).toString(), QStringLiteral("sim"));
    QCOMPARE(pedido.value(QStringLiteral("wifiAtivo")).toString(), QStringLiteral("nao"));
    QCOMPARE(pedido.value(QStringLiteral("gprs1Ativo")).toString(), QStringLiteral("nao"));
    QCOMPARE(pedido.value(QStringLiteral("MFE_desativado")).toString(), QStringLiteral("sim"));
    QCOMPARE(pedido.value(QStringLiteral("cabo_tipoLAN")).toString(), QStringLiteral("IPFIX"));
    QCOMPARE(pedido.value(QStringLiteral("cabo_LAN_IP")).toString(), QStringLiteral("192.168.0.10"));
    QCOMPARE(pedido.value(QStringLiteral("cabo_LAN_DNS2")).toString(), QStringLiteral("..."));
    QCOMPARE(pedido.value(QStringLiteral("wifi_TipoSeguranca")).toString(), QStringLiteral("Nenhum"));

    const QStringList chamada = janela.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), QStringLiteral("ConfigurarInterfaceDeRede"));
    QCOMPARE(chamada.value(2), QStringLiteral("57213864")); // módulo não ativado: o código padrão
    QVERIFY(chamada.value(3).contains(QStringLiteral("<tipoLan>IPFIX</tipoLan><lanIP>192.168.0.10</lanIP>")));
    QVERIFY(chamada.value(3).contains(QStringLiteral("<proxy>2</proxy>")));
    QCOMPARE(janela.caixasNovas(), (QStringList{"informação|Resultado|12000 - Rede configurada", textoImportante}));
}

void TesteRede::noCearaAsTresInterfaces()
{
    JanelaEmTeste janela;
    janela.escolhe(QStringLiteral("comboBox_estado"), 9);
    for (const char *aparece : {"pushButton_Wifi", "pushButton_GPRS1", "checkBox_wifiAtivo", "checkBox_gprs1Ativo",
                                "comboBox_caboPrioridade", "comboBox_wifiPrioridade", "comboBox_gprs1Prioridade"})
        QVERIFY2(visivel(janela, QLatin1String(aparece)), aparece);
    QVERIFY(janela.widget(QStringLiteral("pushButton_Cabo"))->isEnabled());
    QVERIFY(caixa(janela, QStringLiteral("checkBox_wifiAtivo"))->isEnabled());
    QVERIFY(!caixa(janela, QStringLiteral("checkBox_wifiAtivo"))->isChecked());
    QVERIFY(!caixa(janela, QStringLiteral("checkBox_gprs1Ativo"))->isChecked());

    auto *paginas = janela.widget<QStackedWidget>(QStringLiteral("stackedWidget_Rede"));
    janela.clica(QStringLiteral("pushButton_Wifi"));
    QCOMPARE(paginas->currentIndex(), 1);
    QVERIFY(janela.widget<QPushButton>(QStringLiteral("pushButton_Wifi"))->isChecked());
    QVERIFY(!janela.widget<QPushButton>(QStringLiteral("pushButton_Cabo"))->isChecked());
    QVERIFY(visivel(janela, QStringLiteral("pushButton_configurarRede")));
    janela.clica(QStringLiteral("pushButton_GPRS1"));
    QCOMPARE(paginas->currentIndex(), 2);

    caixa(janela, QStringLiteral("checkBox_caboAtivo"))->setChecked(false);
    janela.escolhe(QStringLiteral("comboBox_estado"), 19);
    QCOMPARE(paginas->currentIndex(), 0);
    QVERIFY(janela.widget<QPushButton>(QStringLiteral("pushButton_Cabo"))->isChecked());
    QVERIFY(caixa(janela, QStringLiteral("checkBox_caboAtivo"))->isChecked());
    QVERIFY(!visivel(janela, QStringLiteral("pushButton_Wifi")));
}

void TesteRede::conferenciasRecusamMasGuardam_data()
{
    QTest::addColumn<QString>("ativas");
    QTest::addColumn<int>("prioridadeCabo");
    QTest::addColumn<int>("prioridadeWifi");
    QTest::addColumn<int>("prioridadeGprs1");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("erro");
    QTest::newRow("nenhuma ativa") << "" << 0 << 1 << 2 << "rede" << "Nenhuma interface de rede está ativa";
    QTest::newRow("wifi sem SSID antes da prioridade") << "cw" << 0 << 0 << 2 << "" << "SSID deve ser informado.";
    QTest::newRow("cabo e wifi na mesma") << "cwg" << 0 << 0 << 0 << "rede"
                                          << "Erro: Prioridade do Cabo igual à prioridade do Wifi.";
    QTest::newRow("wifi e gprs1 na mesma") << "wg" << 0 << 1 << 1 << "rede"
                                           << "Erro: Prioridade do Wifi igual à prioridade do Gprs1.";
}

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

    const EstadoTelaRede guardado = leEstadoRede();
    QCOMPARE(guardado.interfaceWifi, ativas.contains(QLatin1Char('w')) ? QStringLiteral("S") : QStringLiteral("N"));
    QCOMPARE(guardado.interfaceModem1, ativas.contains(QLatin1Char('g')) ? QStringLiteral("S") : QStringLiteral("N"));
    QCOMPARE(guardado.wifi.prioridade, prioridadeWifi);
    QCOMPARE(guardado.ssid, ssid);
}

void TesteRede::prioridadesDistintasVaoParaOMfe()
{
    JanelaEmTeste janela;
    configuraInterfaces(janela, QStringLiteral("cw"), 1, 0, 0, QStringLiteral("rede"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_wifi_CodigoAcesso"))->setText(QStringLiteral("senha-wifi"));
    janela.biblioteca.responde(QStringLiteral("ConfigurarInterfaceDeRedeMFE"), QStringLiteral("1|12000|Rede configurada"));

    const IC_param pedido = janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede"));
    QCOMPARE(pedido.value(QStringLiteral("estado")), QVariant(23));
    QCOMPARE(pedido.value(QStringLiteral("caboPrioridade")).toString(), QStringLiteral("Segunda"));
    QCOMPARE(pedido.value(QStringLiteral("wifiPrioridade")).toString(), QStringLiteral("Primeira"));
    QCOMPARE(pedido.value(QStringLiteral("wifi_CodigoAcesso")).toString(), QStringLiteral("senha-wifi"));
    const QStringList chamada = janela.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), QStringLiteral("ConfigurarInterfaceDeRedeMFE"));
    QVERIFY(chamada.value(3).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><tipoInter>WIFI")));
    QCOMPARE(leEstadoRede().codigoAcesso, QStringLiteral("senha-wifi"));
}

void TesteRede::importanteDepoisDeTodaResposta()
{
    JanelaEmTeste janela;
    janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede")); // o driver de teste não responde
    QCOMPARE(janela.caixasNovas(), (QStringList{"aviso|Erro de operação|Tempo esgotado para resposta.", textoImportante}));
}

// Proxy transparente esconde usuário e senha; ao carregar, qualquer proxy guardado mostra os oito.
void TesteRede::regraDoProxy()
{
    const QStringList todos{"label_cabo_Proxy_IP", "lineEdit_cabo_Proxy_IP", "label_cabo_Proxy_Porta",
                            "lineEdit_cabo_Proxy_Porta", "label_cabo_Proxy_Usuario", "lineEdit_cabo_Proxy_Usuario",
                            "label_cabo_Proxy_Senha", "lineEdit_cabo_Proxy_Senha"};
    {
        JanelaEmTeste janela;
        QCOMPARE(widgetsDeProxyVisiveis(janela), QStringList()); // nada guardado: tipo 0
        janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 2);
        QCOMPARE(widgetsDeProxyVisiveis(janela), todos.mid(0, 4));
        janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 1);
        QCOMPARE(widgetsDeProxyVisiveis(janela), todos);
        janela.escolhe(QStringLiteral("comboBox_cabo_Proxy_Tipo"), 2);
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
    estado.cabo.prioridade = 2;
    estado.cabo.tipoLan = 1;
    estado.cabo.ip = QStringLiteral("10.0.0.2");
    estado.cabo.proxySenha = QStringLiteral("segredo");
    estado.wifi.prioridade = 1;
    estado.ssid = QStringLiteral("minha-rede");
    estado.tipoSeguranca = 3;
    estado.modem1.apn = QStringLiteral("apn.exemplo");
    estado.modem2.apn = QStringLiteral("apn.do.segundo");
    gravaEstadoRede(estado);
    gravaEstadoFederacao(9);

    JanelaEmTeste janela;
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_caboPrioridade"))->currentText(), QStringLiteral("Terceira"));
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_wifiPrioridade"))->currentText(), QStringLiteral("Segunda"));
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_wifi_TipoSeguranca"))->currentText(),
             QStringLiteral("WPA2-PERSONAL"));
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
