#ifndef VIEWREDE_H
#define VIEWREDE_H

#include "EstadoTelaRede.h"
#include "ViewDaJanela.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Página "Rede": interfaces do equipamento, prioridades, endereços, proxy, Wi-Fi e dados móveis.
// Wi-Fi e dados móveis só existem no estado de código 23; nos demais, só o cabo.
class ViewRede : public ViewDaJanela
{
    Q_OBJECT
public:
    ViewRede(Ui::mainWindow2 *form, IControl *controle);

public slots:
    void reportaFim(IC_param resultados) override;

private slots:
    void on_pushButton_Cabo_clicked();
    void on_pushButton_Wifi_clicked();
    void on_pushButton_GPRS1_clicked();
    void on_comboBox_cabo_tipoLAN_currentIndexChanged(int index);
    void on_comboBox_cabo_Proxy_Tipo_currentIndexChanged(int index);
    void on_comboBox_wifi_tipoLAN_currentIndexChanged(int index);
    void on_comboBox_wifi_Proxy_Tipo_currentIndexChanged(int index);
    void on_pushButton_configurarRede_clicked();
    void on_comboBox_estado_currentTextChanged(QString txt);

private:
    // Os oito widgets de proxy de uma interface: campos e rótulos de IP, porta, usuário e senha.
    struct WidgetsDeProxy
    {
        QList<QWidget *> enderecoEPorta;
        QList<QWidget *> usuarioESenha;
    };

    // Endereços e proxy, iguais no cabo e no Wi-Fi.
    struct WidgetsDeLan
    {
        QComboBox *tipoLan;
        QLineEdit *ip;
        QLineEdit *mascara;
        QLineEdit *dns1;
        QLineEdit *dns2;
        QLineEdit *gateway;
        QComboBox *tipoProxy;
        QLineEdit *proxyIp;
        QLineEdit *proxyUsuario;
        QLineEdit *proxyPorta;
        QLineEdit *proxySenha;
    };

    static void carregaLan(const WidgetsDeLan &lan, const EstadoTelaRede::InterfaceLan &estado);
    static EstadoTelaRede::InterfaceLan estadoDaLan(const WidgetsDeLan &lan, const QComboBox *prioridade);
    static void insereLan(IC_param &pedido, const QString &prefixo, const WidgetsDeLan &lan);

    void preencheListas();
    void conectaSinais();
    void carregaPagina();
    EstadoTelaRede estadoDaPagina() const;
    void mostraPaginaDaInterface(int pagina);
    void aplicaRegraDoEstado();
    void aplicaRegraDoConfigurar();
    void aplicaRegraDoProxy(const WidgetsDeProxy &proxy, int index, const char *avisoDeOpcaoDesconhecida);
    // O texto de erro da primeira regra que falha, ou vazio.
    QString erroDaConfiguracao() const;
    QString erroDeValorDeFabrica() const;
    QString erroDeEndereco() const;
    IC_param pedidoDaPagina() const;
    int codigoDoEstado() const;

    WidgetsDeProxy m_proxyCabo;
    WidgetsDeProxy m_proxyWifi;
    WidgetsDeLan m_lanCabo;
    WidgetsDeLan m_lanWifi;
};

#endif
