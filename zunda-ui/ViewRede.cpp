/*
 * Runs the network page. It handles three interfaces (cable, Wi-Fi and one modem chip), each with
 * an active mark, a priority and its own page in a stacked widget. The constructor fills the lists
 * and loads the saved state before any signal is connected. It then applies the state rule, which
 * keeps only the cable when the chosen state is not ChamadasDoDriver::ufDoMfe. Combo handlers show
 * or hide the LAN and proxy fields. Configuring saves the page and checks it in a fixed order; if
 * no error comes back, it builds the request map and starts the query, which reportaFim ends.
 */
#include "ViewRede.h"

#include "ChamadasDoDriver.h"
#include "EstadoDaTela.h"
#include "ITelaDaInterface.h"
#include "ListasDaTela.h"
#include "ui_mainWindow2.h"

namespace {

// Stacked-widget index of the cable page. Wi-Fi and modem are 1 and 2, the same numbers
// mostraPaginaDaInterface receives.
constexpr int paginaDoCabo = 0;

// Flag values written into the request. The saved page state uses "S" and "N" instead, from
// marcaDeAtivo.
const QString sim = QStringLiteral("sim");
const QString nao = QStringLiteral("nao");

// Each entry starts with its own index ("0 - ...", "1 - ...", "2 - ..."), so the combo index
// matches the number listas::numeroInicial reads from the text. insereLan and erroDeEndereco rely
// on that number.
QStringList tiposDeProxy()
{
    QStringList tipos;
    const char *modelos[] = {"%1 - Não usa proxy", "%1 - Proxy com configuração", "%1 - Proxy transparente"};
    for (int tipo = 0; tipo < 3; ++tipo)
        tipos << QString::fromUtf8(modelos[tipo]).arg(tipo);
    return tipos;
}

void mostra(const QList<QWidget *> &widgets, bool visiveis)
{
    for (QWidget *widget : widgets)
        widget->setVisible(visiveis);
}

QString simOuNao(const QCheckBox *caixa)
{
    return caixa->isChecked() ? sim : nao;
}

QString marcaDeAtivo(const QCheckBox *caixa)
{
    return caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

// Quatro números de 0 a 255 separados por ponto, como o equipamento aceita (zeros à esquerda valem).
bool enderecoValido(const QString &endereco)
{
    const QStringList partes = endereco.split(QLatin1Char('.'));
    if (partes.size() != 4)
        return false;
    for (const QString &parte : partes) {
        bool numero = false;
        const int valor = parte.toInt(&numero);
        if (!numero || parte.size() > 3 || valor < 0 || valor > 255)
            return false;
    }
    return true;
}

// Accepts 1 through 65535; "0", "65536" and non-numeric text are refused.
bool portaValida(const QString &porta)
{
    bool numero = false;
    const int valor = porta.toInt(&numero);
    return numero && valor >= 1 && valor <= 65535;
}

// A máscara deixa só os pontos num campo de endereço vazio.
bool enderecoVazio(const QString &endereco)
{
    // "..." and " . . . " both count as empty. Any digit makes the address non-empty, even when it
    // is invalid.
    return QString(endereco).remove(QLatin1Char('.')).trimmed().isEmpty();
}

// O valor de fábrica, escrito com ou sem zeros à esquerda: não é endereço que o equipamento use.
bool enderecoZerado(const QString &endereco)
{
    if (!enderecoValido(endereco))
        return false;
    for (const QString &parte : endereco.split(QLatin1Char('.'))) {
        if (parte.toInt() != 0)
            return false;
    }
    return true;
}

QString erroDoEndereco(const QLineEdit *campo, const QString &nome)
{
    const QString endereco = campo->text();
    if (enderecoVazio(endereco) || enderecoZerado(endereco))
        return QStringLiteral("Informe o endereço em %1.").arg(nome);
    if (!enderecoValido(endereco))
        return QStringLiteral("Endereço inválido em %1: %2. Cada um dos quatro números vai de 0 a 255.").arg(nome, endereco);
    return QString();
}

} // namespace

ViewRede::ViewRede(Ui::mainWindow2 *form, IControl *controle)
    : ViewDaJanela(QStringLiteral("ViewRede"), form, controle)
{
    // Each proxy group is split into address-and-port widgets and user-and-password widgets,
    // labels included, because a transparent proxy hides only the second list.
    m_proxyCabo = {{m_form->label_cabo_Proxy_IP, m_form->lineEdit_cabo_Proxy_IP, m_form->label_cabo_Proxy_Porta,
                    m_form->lineEdit_cabo_Proxy_Porta},
                   {m_form->label_cabo_Proxy_Usuario, m_form->lineEdit_cabo_Proxy_Usuario,
                    m_form->label_cabo_Proxy_Senha, m_form->lineEdit_cabo_Proxy_Senha}};
    m_proxyWifi = {{m_form->label_wifi_Proxy_IP, m_form->lineEdit_wifi_Proxy_IP, m_form->label_wifi_Proxy_Porta,
                    m_form->lineEdit_wifi_Proxy_Porta},
                   {m_form->label_wifi_Proxy_Usuario, m_form->lineEdit_wifi_Proxy_Usuario,
                    m_form->label_wifi_Proxy_Senha, m_form->lineEdit_wifi_Proxy_Senha}};

    // One WidgetsDeLan per interface lets carregaLan, estadoDaLan and insereLan serve cable and
    // Wi-Fi alike; the modem has no LAN widgets.
    m_lanCabo = {m_form->comboBox_cabo_tipoLAN, m_form->lineEdit_cabo_LAN_IP, m_form->lineEdit_cabo_LAN_Mascara,
                 m_form->lineEdit_cabo_LAN_DNS1, m_form->lineEdit_cabo_LAN_DNS2, m_form->lineEdit_cabo_LAN_Gateway,
                 m_form->comboBox_cabo_Proxy_Tipo, m_form->lineEdit_cabo_Proxy_IP, m_form->lineEdit_cabo_Proxy_Usuario,
                 m_form->lineEdit_cabo_Proxy_Porta, m_form->lineEdit_cabo_Proxy_Senha};
    m_lanWifi = {m_form->comboBox_wifi_tipoLAN, m_form->lineEdit_wifi_LAN_IP, m_form->lineEdit_wifi_LAN_Mascara,
                 m_form->lineEdit_wifi_LAN_DNS1, m_form->lineEdit_wifi_LAN_DNS2, m_form->lineEdit_wifi_LAN_Gateway,
                 m_form->comboBox_wifi_Proxy_Tipo, m_form->lineEdit_wifi_Proxy_IP, m_form->lineEdit_wifi_Proxy_Usuario,
                 m_form->lineEdit_wifi_Proxy_Porta, m_form->lineEdit_wifi_Proxy_Senha};

    // The three interface buttons act as tabs: they are checkable, and mostraPaginaDaInterface
    // keeps exactly one of them checked.
    for (QPushButton *botao : {m_form->pushButton_Cabo, m_form->pushButton_Wifi, m_form->pushButton_GPRS1})
        botao->setCheckable(true);
    m_form->pushButton_Cabo->setChecked(true);
    m_form->pushButton_Wifi->setChecked(false);
    m_form->pushButton_GPRS1->setChecked(false);
    // preencheListas sets default indices, which carregaPagina then replaces with the saved state.
    preencheListas();

    // Starting visibility for the defaults: the cable LAN group is shown and its proxy treated as
    // type 1 with all fields; the Wi-Fi LAN group is hidden and its proxy treated as type 0.
    // carregaPagina recomputes this from the saved state right after.
    m_form->groupBox_cabo_LAN->show();
    on_comboBox_cabo_Proxy_Tipo_currentIndexChanged(1);
    m_form->groupBox_wifi_LAN->hide();
    m_form->comboBox_wifi_tipoLAN->setEnabled(false);
    on_comboBox_wifi_Proxy_Tipo_currentIndexChanged(0);

    // Carregada antes das ligações: carregar não dispara nenhum tratador.
    carregaPagina();
    conectaSinais();

    // The cable page is set before the rules, so aplicaRegraDoConfigurar reads the right page.
    // aplicaRegraDoEstado runs with the signals already connected and may switch to the cable page
    // itself.
    m_form->stackedWidget_Rede->setCurrentIndex(paginaDoCabo);
    aplicaRegraDoEstado();
    aplicaRegraDoConfigurar();
}

void ViewRede::preencheListas()
{
    const QStringList prioridades = {QStringLiteral("Primeira"), QStringLiteral("Segunda"), QStringLiteral("Terceira")};
    const QStringList tiposDeLan = {QStringLiteral("DHCP"), QStringLiteral("IPFIX")};
    // Default priorities differ per interface (cable first, Wi-Fi second, modem third), so a fresh
    // page passes the duplicate check in erroDaConfiguracao.
    listas::preenche(m_form->comboBox_caboPrioridade, prioridades, 0);
    listas::preenche(m_form->comboBox_wifiPrioridade, prioridades, 1);
    listas::preenche(m_form->comboBox_gprs1Prioridade, prioridades, 2);
    // Cable defaults to IPFIX and Wi-Fi to DHCP. Index 0 is DHCP in this list, which the tipoLAN
    // handlers rely on.
    listas::preenche(m_form->comboBox_cabo_tipoLAN, tiposDeLan, 1);
    listas::preenche(m_form->comboBox_wifi_tipoLAN, tiposDeLan, 0);
    listas::preenche(m_form->comboBox_cabo_Proxy_Tipo, tiposDeProxy(), 1);
    listas::preenche(m_form->comboBox_wifi_Proxy_Tipo, tiposDeProxy(), 0);
    listas::preenche(m_form->comboBox_wifi_TipoSeguranca,
                     {QStringLiteral("Nenhum"), QStringLiteral("WEP"), QStringLiteral("WPA-PERSONAL"),
                      QStringLiteral("WPA2-PERSONAL"), QStringLiteral("WPA-ENTERPRISE")},
                     0);
}

void ViewRede::conectaSinais()
{
    using Indice = void (QComboBox::*)(int);
    // The explicit member-pointer type picks the int overload of currentIndexChanged, which
    // connect cannot resolve by name alone while the signal is overloaded.
    const Indice indiceMudou = &QComboBox::currentIndexChanged;
    exigeConexaoDe(connect(m_form->pushButton_Cabo, &QPushButton::clicked, this, &ViewRede::on_pushButton_Cabo_clicked),
                   QStringLiteral("pushButton_Cabo::clicked"));
    exigeConexaoDe(connect(m_form->pushButton_Wifi, &QPushButton::clicked, this, &ViewRede::on_pushButton_Wifi_clicked),
                   QStringLiteral("pushButton_Wifi::clicked"));
    exigeConexaoDe(connect(m_form->pushButton_GPRS1, &QPushButton::clicked, this, &ViewRede::on_pushButton_GPRS1_clicked),
                   QStringLiteral("pushButton_GPRS1::clicked"));
    exigeConexaoDe(connect(m_form->comboBox_cabo_tipoLAN, indiceMudou, this,
                           &ViewRede::on_comboBox_cabo_tipoLAN_currentIndexChanged),
                   QStringLiteral("comboBox_cabo_tipoLAN::currentIndexChanged"));
    exigeConexaoDe(connect(m_form->comboBox_cabo_Proxy_Tipo, indiceMudou, this,
                           &ViewRede::on_comboBox_cabo_Proxy_Tipo_currentIndexChanged),
                   QStringLiteral("comboBox_cabo_Proxy_Tipo::currentIndexChanged"));
    exigeConexaoDe(connect(m_form->comboBox_wifi_tipoLAN, indiceMudou, this,
                           &ViewRede::on_comboBox_wifi_tipoLAN_currentIndexChanged),
                   QStringLiteral("comboBox_wifi_tipoLAN::currentIndexChanged"));
    exigeConexaoDe(connect(m_form->comboBox_wifi_Proxy_Tipo, indiceMudou, this,
                           &ViewRede::on_comboBox_wifi_Proxy_Tipo_currentIndexChanged),
                   QStringLiteral("comboBox_wifi_Proxy_Tipo::currentIndexChanged"));
    // Any change of the state text reapplies both the state rule and the configure rule.
    exigeConexaoDe(connect(m_form->comboBox_estado, &QComboBox::currentTextChanged, this,
                           &ViewRede::on_comboBox_estado_currentTextChanged),
                   QStringLiteral("comboBox_estado::currentTextChanged"));
    exigeConexaoDe(connect(m_form->pushButton_configurarRede, &QPushButton::clicked, this,
                           &ViewRede::on_pushButton_configurarRede_clicked),
                   QStringLiteral("pushButton_configurarRede::clicked"));
}

// Os dados do segundo chip não voltam para a página.
void ViewRede::carregaPagina()
{
    // Each saved interface mark is compared with "S", the value marcaDeAtivo writes, so any other
    // text leaves the box unchecked.
    const EstadoTelaRede estado = leEstadoRede();
    const QLatin1String ativa("S");
    m_form->checkBox_caboAtivo->setChecked(estado.interfaceCabo == ativa);
    m_form->checkBox_wifiAtivo->setChecked(estado.interfaceWifi == ativa);
    m_form->checkBox_gprs1Ativo->setChecked(estado.interfaceModem1 == ativa);

    m_form->comboBox_caboPrioridade->setCurrentIndex(estado.cabo.prioridade);
    m_form->comboBox_wifiPrioridade->setCurrentIndex(estado.wifi.prioridade);
    m_form->comboBox_gprs1Prioridade->setCurrentIndex(estado.modem1.prioridade);
    carregaLan(m_lanCabo, estado.cabo);
    carregaLan(m_lanWifi, estado.wifi);
    m_form->comboBox_wifi_TipoSeguranca->setCurrentIndex(estado.tipoSeguranca);

    const QLatin1String ipFixo("IPFIX");
    // The LAN group follows the loaded type by its text, because the index handlers are not
    // connected yet and so do not run on load.
    m_form->groupBox_cabo_LAN->setVisible(m_form->comboBox_cabo_tipoLAN->currentText() == ipFixo);
    m_form->groupBox_wifi_LAN->setVisible(m_form->comboBox_wifi_tipoLAN->currentText() == ipFixo);
    // Ao carregar, qualquer proxy guardado mostra os oito widgets, até o transparente.
    mostra(m_proxyCabo.enderecoEPorta + m_proxyCabo.usuarioESenha, estado.cabo.tipoProxy != 0);
    mostra(m_proxyWifi.enderecoEPorta + m_proxyWifi.usuarioESenha, estado.wifi.tipoProxy != 0);

    (leModuloAtivo() ? m_form->radioButton_ativado : m_form->radioButton_desativado)->setChecked(true);

    m_form->lineEdit_wifi_SSID->setText(estado.ssid);
    m_form->lineEdit_wifi_CodigoAcesso->setText(estado.codigoAcesso);
    m_form->lineEdit_gprs1_telefone->setText(estado.modem1.telefone);
    m_form->lineEdit_gprs1_usuario->setText(estado.modem1.usuario);
    m_form->lineEdit_gprs1_senha->setText(estado.modem1.senha);
    m_form->lineEdit_gprs1_APN->setText(estado.modem1.apn);
}

// Fills one interface's LAN and proxy widgets from its saved part. The priority combo is not in
// WidgetsDeLan, so carregaPagina sets it.
void ViewRede::carregaLan(const WidgetsDeLan &lan, const EstadoTelaRede::InterfaceLan &estado)
{
    lan.tipoLan->setCurrentIndex(estado.tipoLan);
    lan.tipoProxy->setCurrentIndex(estado.tipoProxy);
    lan.ip->setText(estado.ip);
    lan.mascara->setText(estado.mascara);
    lan.gateway->setText(estado.gateway);
    lan.dns1->setText(estado.dns1);
    lan.dns2->setText(estado.dns2);
    lan.proxyIp->setText(estado.proxyIp);
    lan.proxyPorta->setText(estado.proxyPorta);
    lan.proxyUsuario->setText(estado.proxyUsuario);
    lan.proxySenha->setText(estado.proxySenha);
}

// Inverse of carregaLan: it reads the same widgets back and takes the priority from the separate
// combo passed in. Combo values are kept as indices, not text.
EstadoTelaRede::InterfaceLan ViewRede::estadoDaLan(const WidgetsDeLan &lan, const QComboBox *prioridade)
{
    EstadoTelaRede::InterfaceLan estado;
    estado.prioridade = prioridade->currentIndex();
    estado.tipoLan = lan.tipoLan->currentIndex();
    estado.ip = lan.ip->text();
    estado.mascara = lan.mascara->text();
    estado.dns1 = lan.dns1->text();
    estado.dns2 = lan.dns2->text();
    estado.gateway = lan.gateway->text();
    estado.tipoProxy = lan.tipoProxy->currentIndex();
    estado.proxyIp = lan.proxyIp->text();
    estado.proxyUsuario = lan.proxyUsuario->text();
    estado.proxyPorta = lan.proxyPorta->text();
    estado.proxySenha = lan.proxySenha->text();
    return estado;
}

// Campos mascarados vão sem os brancos da máscara (um endereço vazio vai como "...").
void ViewRede::insereLan(IC_param &pedido, const QString &prefixo, const WidgetsDeLan &lan)
{
    // Keys are the prefix plus a fixed name, so "cabo_" gives "cabo_LAN_IP". The LAN type is sent
    // as its text ("DHCP" or "IPFIX"), while the proxy type is sent as the number at the start of
    // its text.
    pedido.insert(prefixo + QStringLiteral("tipoLAN"), lan.tipoLan->currentText());
    pedido.insert(prefixo + QStringLiteral("LAN_IP"), lan.ip->text());
    pedido.insert(prefixo + QStringLiteral("LAN_Mascara"), lan.mascara->text());
    pedido.insert(prefixo + QStringLiteral("LAN_DNS1"), lan.dns1->text());
    // O segundo DNS vazio vai vazio: "..." seria um endereço errado.
    pedido.insert(prefixo + QStringLiteral("LAN_DNS2"), enderecoVazio(lan.dns2->text()) ? QString() : lan.dns2->text());
    pedido.insert(prefixo + QStringLiteral("LAN_Gateway"), lan.gateway->text());
    pedido.insert(prefixo + QStringLiteral("Proxy_Tipo"), listas::numeroInicial(lan.tipoProxy->currentText()));
    pedido.insert(prefixo + QStringLiteral("Proxy_IP"), lan.proxyIp->text());
    pedido.insert(prefixo + QStringLiteral("Proxy_Usuario"), lan.proxyUsuario->text());
    pedido.insert(prefixo + QStringLiteral("Proxy_Porta"), lan.proxyPorta->text());
    pedido.insert(prefixo + QStringLiteral("Proxy_Senha"), lan.proxySenha->text());
}

EstadoTelaRede ViewRede::estadoDaPagina() const
{
    EstadoTelaRede estado;
    // The saved state marks interfaces with "S" or "N", which carregaPagina reads back.
    estado.interfaceCabo = marcaDeAtivo(m_form->checkBox_caboAtivo);
    estado.interfaceWifi = marcaDeAtivo(m_form->checkBox_wifiAtivo);
    estado.interfaceModem1 = marcaDeAtivo(m_form->checkBox_gprs1Ativo);

    estado.cabo = estadoDaLan(m_lanCabo, m_form->comboBox_caboPrioridade);
    estado.wifi = estadoDaLan(m_lanWifi, m_form->comboBox_wifiPrioridade);
    estado.ssid = m_form->lineEdit_wifi_SSID->text();
    estado.tipoSeguranca = m_form->comboBox_wifi_TipoSeguranca->currentIndex();
    estado.codigoAcesso = m_form->lineEdit_wifi_CodigoAcesso->text();

    // Only the first modem's priority and chip data are saved.
    estado.modem1.prioridade = m_form->comboBox_gprs1Prioridade->currentIndex();
    estado.modem1.telefone = m_form->lineEdit_gprs1_telefone->text();
    estado.modem1.apn = m_form->lineEdit_gprs1_APN->text();
    estado.modem1.usuario = m_form->lineEdit_gprs1_usuario->text();
    estado.modem1.senha = m_form->lineEdit_gprs1_senha->text();
    return estado;
}

int ViewRede::codigoDoEstado() const
{
    return listas::numeroInicial(m_form->comboBox_estado->currentText());
}

void ViewRede::mostraPaginaDaInterface(int pagina)
{
    // Every button is set from the page index, so the clicked one ends up checked even though its
    // click just toggled it. For example, clicking the already checked cable button unchecks it,
    // and this loop checks it again.
    QPushButton *const botoes[] = {m_form->pushButton_Cabo, m_form->pushButton_Wifi, m_form->pushButton_GPRS1};
    for (int indice = 0; indice < 3; ++indice)
        botoes[indice]->setChecked(indice == pagina);
    // The configure button depends on the current page, so its rule is reapplied after each
    // switch.
    m_form->stackedWidget_Rede->setCurrentIndex(pagina);
    aplicaRegraDoConfigurar();
}

void ViewRede::on_pushButton_Cabo_clicked()
{
    mostraPaginaDaInterface(0);
}

void ViewRede::on_pushButton_Wifi_clicked()
{
    mostraPaginaDaInterface(1);
}

void ViewRede::on_pushButton_GPRS1_clicked()
{
    mostraPaginaDaInterface(2);
}

void ViewRede::on_comboBox_cabo_tipoLAN_currentIndexChanged(int index)
{
    // Index 0 is DHCP and hides the fixed-address group; IPFIX shows it.
    m_form->groupBox_cabo_LAN->setVisible(index != 0);
}

void ViewRede::on_comboBox_wifi_tipoLAN_currentIndexChanged(int index)
{
    m_form->groupBox_wifi_LAN->setVisible(index != 0);
}

void ViewRede::aplicaRegraDoProxy(const WidgetsDeProxy &proxy, int index, const char *avisoDeOpcaoDesconhecida)
{
    // Any index outside 0 to 2, such as -1, falls to the default branch: only the warning is
    // logged and visibility is left as it was.
    switch (index) {
    case 0:
        mostra(proxy.enderecoEPorta, false);
        mostra(proxy.usuarioESenha, false);
        break;
    case 1:
        mostra(proxy.enderecoEPorta, true);
        mostra(proxy.usuarioESenha, true);
        break;
    case 2: // proxy transparente: sem usuário nem senha
        mostra(proxy.enderecoEPorta, true);
        mostra(proxy.usuarioESenha, false);
        break;
    default:
        qWarning("%s", avisoDeOpcaoDesconhecida);
    }
}

void ViewRede::on_comboBox_cabo_Proxy_Tipo_currentIndexChanged(int index)
{
    aplicaRegraDoProxy(m_proxyCabo, index,
                       "[ViewRede] on_comboBox_cabo_Proxy_Tipo_currentIndexChanged(): Opção desconhecida");
}

void ViewRede::on_comboBox_wifi_Proxy_Tipo_currentIndexChanged(int index)
{
    aplicaRegraDoProxy(m_proxyWifi, index,
                       "[ViewRede] on_comboBox_wifi_Proxy_Tipo_currentIndexChanged(): Opção desconhecida");
}

void ViewRede::aplicaRegraDoEstado()
{
    // All three interfaces exist only when the state number equals ChamadasDoDriver::ufDoMfe.
    // Otherwise the Wi-Fi and modem controls and every priority combo are hidden, and the active
    // marks and the cable button are disabled; the cable button stays visible.
    const bool todasAsInterfaces = codigoDoEstado() == ChamadasDoDriver::ufDoMfe;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_form->pushButton_Wifi, m_form->pushButton_GPRS1, m_form->checkBox_wifiAtivo,
             m_form->checkBox_gprs1Ativo, m_form->comboBox_caboPrioridade, m_form->comboBox_wifiPrioridade,
             m_form->comboBox_gprs1Prioridade})
        widget->setVisible(todasAsInterfaces);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_form->checkBox_caboAtivo, m_form->checkBox_wifiAtivo,
                                                            m_form->checkBox_gprs1Ativo, m_form->pushButton_Cabo})
        widget->setEnabled(todasAsInterfaces);
    // Fora do Ceará só o cabo existe; no Ceará, as marcas guardadas ou escolhidas ficam como estão.
    if (!todasAsInterfaces) {
        // Forcing the marks leaves exactly one active interface, so the priority check cannot fail
        // while the priority combos are hidden. on_pushButton_Cabo_clicked then moves to the cable
        // page.
        m_form->checkBox_wifiAtivo->setChecked(false);
        m_form->checkBox_gprs1Ativo->setChecked(false);
        m_form->checkBox_caboAtivo->setChecked(true);
        on_pushButton_Cabo_clicked();
    }
}

void ViewRede::aplicaRegraDoConfigurar()
{
    // The button is visible on the cable page, or on any page in the state that has all
    // interfaces. In the other states the page is forced to cable, so there the button stays
    // visible.
    m_form->pushButton_configurarRede->setVisible(m_form->stackedWidget_Rede->currentIndex() == paginaDoCabo
                                                  || codigoDoEstado() == ChamadasDoDriver::ufDoMfe);
}

void ViewRede::on_comboBox_estado_currentTextChanged(QString txt)
{
    // The state rule runs first because it can change the page, and the configure rule reads the
    // page afterward.
    Q_UNUSED(txt)
    aplicaRegraDoEstado();
    aplicaRegraDoConfigurar();
}

QString ViewRede::erroDaConfiguracao() const
{
    struct Interface
    {
        const char *nome;
        const QCheckBox *ativo;
        const QComboBox *prioridade;
    };
    // These names appear in the duplicate-priority message.
    const Interface interfaces[] = {
        {"Cabo", m_form->checkBox_caboAtivo, m_form->comboBox_caboPrioridade},
        {"Wifi", m_form->checkBox_wifiAtivo, m_form->comboBox_wifiPrioridade},
        {"Gprs1", m_form->checkBox_gprs1Ativo, m_form->comboBox_gprs1Prioridade},
    };
    // Only active interfaces take part, so an inactive interface may share a priority with an
    // active one.
    QVector<const Interface *> ativas;
    for (const Interface &interface : interfaces) {
        if (interface.ativo->isChecked())
            ativas << &interface;
    }
    // Checks return at the first failure, in a fixed order: no active interface, empty SSID,
    // duplicate priority, factory values, then addresses.
    if (ativas.isEmpty())
        return QStringLiteral("Nenhuma interface de rede está ativa");
    if (m_form->checkBox_wifiAtivo->isChecked() && m_form->lineEdit_wifi_SSID->text().isEmpty())
        return QStringLiteral("SSID deve ser informado.");
    // Each pair of active interfaces is compared once, by priority text. With cable and modem both
    // on "Primeira", the message names Cabo first and Gprs1 second.
    for (int depois = 1; depois < ativas.size(); ++depois) {
        for (int antes = 0; antes < depois; ++antes) {
            if (ativas[antes]->prioridade->currentText() == ativas[depois]->prioridade->currentText())
                return QStringLiteral("Erro: Prioridade do %1 igual à prioridade do %2.")
                    .arg(QLatin1String(ativas[antes]->nome), QLatin1String(ativas[depois]->nome));
        }
    }
    const QString erro = erroDeValorDeFabrica();
    // An empty string from both checks means the page may be sent.
    return erro.isEmpty() ? erroDeEndereco() : erro;
}

// Um campo de uma interface ativa que ainda tem o valor de fábrica iria ao equipamento como se
// fosse digitado: ele guardaria uma rede que não existe.
QString ViewRede::erroDeValorDeFabrica() const
{
    if (m_form->checkBox_wifiAtivo->isChecked()) {
        // The SSID is compared exactly with valorDeFabrica::ssid. The access code is checked only
        // when the security type is not index 0 ("Nenhum").
        if (m_form->lineEdit_wifi_SSID->text() == valorDeFabrica::ssid)
            return QStringLiteral("Informe o nome da rede (SSID)");
        const bool comSeguranca = m_form->comboBox_wifi_TipoSeguranca->currentIndex() != 0;
        if (comSeguranca && m_form->lineEdit_wifi_CodigoAcesso->text() == valorDeFabrica::codigoDeAcesso)
            return QStringLiteral("Informe o código de acesso da rede Wi-Fi");
    }
    if (m_form->checkBox_gprs1Ativo->isChecked()) {
        // Usuário e senha podem ficar vazios (há operadora que não pede); telefone e APN, não.
        const struct
        {
            const QLineEdit *campo;
            bool obrigatorio;
            const char *pedido;
        } campos[] = {
            {m_form->lineEdit_gprs1_telefone, true, "Informe o telefone do SIM card 1"},
            {m_form->lineEdit_gprs1_APN, true, "Informe o APN do SIM card 1"},
            {m_form->lineEdit_gprs1_usuario, false, "Informe o usuário do SIM card 1 (vazio se a operadora não pede)"},
            {m_form->lineEdit_gprs1_senha, false, "Informe a senha do SIM card 1 (vazia se a operadora não pede)"},
        };
        for (const auto &campo : campos) {
            const QString texto = campo.campo->text();
            // A field holding the modem factory value fails whether it is required or not. A
            // required field also fails when empty or only spaces, so an APN of "  " returns the
            // APN request.
            if (texto == valorDeFabrica::dadoDoModem || (campo.obrigatorio && texto.trimmed().isEmpty()))
                return QString::fromUtf8(campo.pedido);
        }
    }
    return QString();
}

// Os endereços e a porta que vão no documento de cada interface ativa; o equipamento recusaria os
// errados sem dizer qual campo.
QString ViewRede::erroDeEndereco() const
{
    struct Interface
    {
        const QCheckBox *ativo;
        const WidgetsDeLan *lan;
        const char *nome;
        bool usaProxy;
    };
    // Only cable and Wi-Fi have LAN widgets, so the modem is not checked here.
    const Interface interfaces[] = {
        {m_form->checkBox_caboAtivo, &m_lanCabo, "do cabo", true},
        {m_form->checkBox_wifiAtivo, &m_lanWifi, "do Wi-Fi", true},
    };
    for (const Interface &interface : interfaces) {
        if (!interface.ativo->isChecked())
            continue;
        const WidgetsDeLan &lan = *interface.lan;
        // The suffix is appended to each field name, so the cable IP error reads "Informe o
        // endereço em IP do cabo.".
        const QString sufixo = QLatin1Char(' ') + QString::fromUtf8(interface.nome);
        if (lan.tipoLan->currentText() == QLatin1String("IPFIX")) {
            // Com máscara, gateway ou primeiro DNS zerados o equipamento não chega à Sefaz; o
            // segundo DNS pode ficar vazio.
            const QPair<const QLineEdit *, const char *> obrigatorios[] = {
                {lan.ip, "IP"}, {lan.mascara, "Máscara"}, {lan.gateway, "Gateway"}, {lan.dns1, "DNS 1"}};
            for (const auto &campo : obrigatorios) {
                const QString erro = erroDoEndereco(campo.first, QString::fromUtf8(campo.second) + sufixo);
                if (!erro.isEmpty())
                    return erro;
            }
            if (!enderecoVazio(lan.dns2->text()) && !enderecoValido(lan.dns2->text()))
                return erroDoEndereco(lan.dns2, QStringLiteral("DNS 2") + sufixo);
        }
        // The proxy is checked whatever the LAN type, including the transparent type: any type
        // number other than 0 needs a usable IP and a port from 1 to 65535.
        if (interface.usaProxy && listas::numeroInicial(lan.tipoProxy->currentText()) != 0) {
            const QString erro = erroDoEndereco(lan.proxyIp, QStringLiteral("IP do proxy") + sufixo);
            if (!erro.isEmpty())
                return erro;
            const QString porta = lan.proxyPorta->text();
            // An empty port gets its own message, separate from the message for a malformed port.
            if (porta.isEmpty())
                return QStringLiteral("Informe a porta do proxy%1, de 1 a 65535.").arg(sufixo);
            if (!portaValida(porta))
                return QStringLiteral("Porta inválida no proxy%1: %2. A porta vai de 1 a 65535.").arg(sufixo, porta);
        }
    }
    return QString();
}

IC_param ViewRede::pedidoDaPagina() const
{
    IC_param pedido;
    insereCodigosDaAtivacao(pedido);
    // The state is sent as its number, the same one aplicaRegraDoEstado compares.
    pedido.insert(QStringLiteral("estado"), codigoDoEstado());
    pedido.insert(QStringLiteral("caboAtivo"), simOuNao(m_form->checkBox_caboAtivo));
    pedido.insert(QStringLiteral("wifiAtivo"), simOuNao(m_form->checkBox_wifiAtivo));
    pedido.insert(QStringLiteral("gprs1Ativo"), simOuNao(m_form->checkBox_gprs1Ativo));
    pedido.insert(QStringLiteral("caboPrioridade"), m_form->comboBox_caboPrioridade->currentText());
    pedido.insert(QStringLiteral("wifiPrioridade"), m_form->comboBox_wifiPrioridade->currentText());
    pedido.insert(QStringLiteral("gprs1Prioridade"), m_form->comboBox_gprs1Prioridade->currentText());
    // MFE_desativado is "sim" when the deactivated radio button is checked.
    pedido.insert(QStringLiteral("MFE_desativado"), m_form->radioButton_desativado->isChecked() ? sim : nao);

    // Both LAN blocks and every first-modem field are sent whether or not their interface is
    // active, next to the "Ativo" flags above.
    insereLan(pedido, QStringLiteral("cabo_"), m_lanCabo);
    insereLan(pedido, QStringLiteral("wifi_"), m_lanWifi);
    pedido.insert(QStringLiteral("wifi_SSID"), m_form->lineEdit_wifi_SSID->text());
    pedido.insert(QStringLiteral("wifi_TipoSeguranca"), m_form->comboBox_wifi_TipoSeguranca->currentText());
    pedido.insert(QStringLiteral("wifi_CodigoAcesso"), m_form->lineEdit_wifi_CodigoAcesso->text());

    pedido.insert(QStringLiteral("gprs1_telefone"), m_form->lineEdit_gprs1_telefone->text());
    pedido.insert(QStringLiteral("gprs1_usuario"), m_form->lineEdit_gprs1_usuario->text());
    pedido.insert(QStringLiteral("gprs1_senha"), m_form->lineEdit_gprs1_senha->text());
    pedido.insert(QStringLiteral("gprs1_APN"), m_form->lineEdit_gprs1_APN->text());
    return pedido;
}

// A página fica guardada mesmo quando a conferência recusa o pedido.
void ViewRede::on_pushButton_configurarRede_clicked()
{
    // The request is built from the widgets only after the check passes, so a refused page starts
    // no query.
    gravaEstadoRede(estadoDaPagina());
    const QString erro = erroDaConfiguracao();
    if (!erro.isEmpty()) {
        ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Erro"), erro);
        return;
    }
    iniciaConsulta(pedidoDaPagina());
}

// Depois de toda resposta, o lembrete das portas que o equipamento usa.
void ViewRede::reportaFim(IC_param resultados)
{
    encerraConsulta(resultados);
    ITelaDaInterface::instalada()->mostraCaixa(
        ITelaDeConsulta::CaixaDeInformacao, QStringLiteral("Importante"),
        QStringLiteral("Realize a configuração do Firewall para liberar as seguintes portas: \n \n"
                       "Porta UDP 123: utilizada para o sincronismo de relógio (NTP)\n"
                       "Porta TCP 443: utilizada para conexão HTTPS com a SEFAZ-SP \n\n"
                       "Observação: Caso corra problema de comunicação com a SEFAZ-SP.\n"
                       "Verificar com a mesma se o numero da porta TCP foi alterado."));
}
