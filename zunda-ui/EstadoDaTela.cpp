#include "EstadoDaTela.h"

#include "CifraDeValores.h"

#include <QRandomGenerator>
#include <QSettings>

#include <cstdint>

namespace {

const QString grupoAtivacao = QStringLiteral("ATIVACAO");
const QString grupoVinculacao = QStringLiteral("VINCULACAO");
const QString grupoRede = QStringLiteral("REDE");
const QString chaveDaCifra = QStringLiteral("KEY_CRYPT");
const QString enderecoPadrao = QStringLiteral("0.0.0.0");
// Exemplo mostrado enquanto o usuário não informa o APN da operadora.
const QString apnPadrao = QStringLiteral("apn.operadora.com.br");

// Abre as configurações do usuário já dentro do grupo.
class Armazenamento
{
public:
    explicit Armazenamento(const QString &grupo)
        : m_settings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA"))
    {
        m_settings.beginGroup(grupo);
    }

    QSettings &settings() { return m_settings; }

    QString texto(const QString &chave, const QString &padrao = QString()) const
    {
        return m_settings.value(chave, padrao).toString();
    }
    int inteiro(const QString &chave) const { return m_settings.value(chave, 0).toInt(); }
    void grava(const QString &chave, const QVariant &valor) { m_settings.setValue(chave, valor); }

    // Uma chave nova a cada gravação, guardada ao lado do texto cifrado.
    void sorteiaChaveDaCifra() { grava(chaveDaCifra, qint32(QRandomGenerator::system()->generate())); }

    void gravaCifrado(const QString &chave, const QString &claro)
    {
        CifraDeValores cifra(chaveGuardada());
        cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
        grava(chave, cifra.cifraParaTexto(claro));
    }

    // Sem o texto ou sem a chave, vale o padrão; um texto que não decifra lê-se vazio.
    QString textoCifrado(const QString &chave, const QString &padrao = QString()) const
    {
        if (!m_settings.contains(chave) || !m_settings.contains(chaveDaCifra))
            return padrao;
        CifraDeValores cifra(chaveGuardada());
        return cifra.decifraParaTexto(m_settings.value(chave).toString());
    }

private:
    // O inteiro sorteado, estendido com sinal para 64 bits.
    std::uint64_t chaveGuardada() const
    {
        return std::uint64_t(qint64(m_settings.value(chaveDaCifra).toInt()));
    }

    QSettings m_settings;
};

void gravaSegredo(const QString &grupo, const QString &chave, const QString &claro)
{
    Armazenamento armazenamento(grupo);
    armazenamento.sorteiaChaveDaCifra();
    armazenamento.gravaCifrado(chave, claro);
}

QString leSegredo(const QString &grupo, const QString &chave)
{
    return Armazenamento(grupo).textoCifrado(chave);
}

void gravaTexto(const QString &grupo, const QString &chave, const QVariant &valor)
{
    Armazenamento(grupo).grava(chave, valor);
}

// Cabo e Wi-Fi têm as mesmas chaves de endereço e de proxy; a senha do proxy vai cifrada.
void gravaInterfaceLan(Armazenamento &rede, const QString &subgrupo, const EstadoTelaRede::InterfaceLan &lan)
{
    rede.settings().beginGroup(subgrupo);
    rede.grava(QStringLiteral("PRIORIRIDADE"), lan.prioridade);
    rede.grava(QStringLiteral("TIPO_LAN"), lan.tipoLan);
    rede.grava(QStringLiteral("LAN_IP"), lan.ip);
    rede.grava(QStringLiteral("MASK"), lan.mascara);
    rede.grava(QStringLiteral("GATEWAY"), lan.gateway);
    rede.grava(QStringLiteral("DNS1"), lan.dns1);
    rede.grava(QStringLiteral("DNS2"), lan.dns2);
    rede.grava(QStringLiteral("TIPO_PROXY"), lan.tipoProxy);
    rede.grava(QStringLiteral("PROXY_IP"), lan.proxyIp);
    rede.grava(QStringLiteral("PORTA"), lan.proxyPorta);
    rede.grava(QStringLiteral("USUARIO"), lan.proxyUsuario);
    rede.sorteiaChaveDaCifra();
    rede.gravaCifrado(QStringLiteral("SENHA"), lan.proxySenha);
    rede.settings().endGroup();
}

EstadoTelaRede::InterfaceLan leInterfaceLan(Armazenamento &rede, const QString &subgrupo)
{
    rede.settings().beginGroup(subgrupo);
    EstadoTelaRede::InterfaceLan lan;
    lan.prioridade = rede.inteiro(QStringLiteral("PRIORIRIDADE"));
    lan.tipoLan = rede.inteiro(QStringLiteral("TIPO_LAN"));
    lan.ip = rede.texto(QStringLiteral("LAN_IP"), enderecoPadrao);
    lan.mascara = rede.texto(QStringLiteral("MASK"), enderecoPadrao);
    lan.gateway = rede.texto(QStringLiteral("GATEWAY"), enderecoPadrao);
    lan.dns1 = rede.texto(QStringLiteral("DNS1"), enderecoPadrao);
    lan.dns2 = rede.texto(QStringLiteral("DNS2"), enderecoPadrao);
    lan.tipoProxy = rede.inteiro(QStringLiteral("TIPO_PROXY"));
    lan.proxyIp = rede.texto(QStringLiteral("PROXY_IP"), enderecoPadrao);
    lan.proxyPorta = rede.texto(QStringLiteral("PORTA"));
    lan.proxyUsuario = rede.texto(QStringLiteral("USUARIO"));
    lan.proxySenha = rede.textoCifrado(QStringLiteral("SENHA"));
    rede.settings().endGroup();
    return lan;
}

void gravaModem(Armazenamento &rede, const QString &subgrupo, const EstadoTelaRede::Modem &modem)
{
    rede.settings().beginGroup(subgrupo);
    rede.grava(QStringLiteral("PRIORIRIDADE"), modem.prioridade);
    rede.grava(QStringLiteral("APN"), modem.apn);
    rede.grava(QStringLiteral("TELEFONE"), modem.telefone);
    rede.grava(QStringLiteral("USUARIO"), modem.usuario);
    rede.sorteiaChaveDaCifra();
    rede.gravaCifrado(QStringLiteral("SENHA"), modem.senha);
    rede.settings().endGroup();
}

EstadoTelaRede::Modem leModem(Armazenamento &rede, const QString &subgrupo)
{
    const QString zero = QStringLiteral("0");
    rede.settings().beginGroup(subgrupo);
    EstadoTelaRede::Modem modem;
    modem.prioridade = rede.inteiro(QStringLiteral("PRIORIRIDADE"));
    modem.apn = rede.texto(QStringLiteral("APN"), apnPadrao);
    modem.telefone = rede.texto(QStringLiteral("TELEFONE"), zero);
    modem.usuario = rede.texto(QStringLiteral("USUARIO"), zero);
    modem.senha = rede.textoCifrado(QStringLiteral("SENHA"), zero);
    rede.settings().endGroup();
    return modem;
}

} // namespace

void gravaModuloAtivo(bool ativo)
{
    gravaTexto(grupoAtivacao, QStringLiteral("STATUS_MODULO_ATIVO"), ativo ? QStringLiteral("S") : QStringLiteral("N"));
}

bool leModuloAtivo()
{
    return Armazenamento(grupoAtivacao).texto(QStringLiteral("STATUS_MODULO_ATIVO")) == QLatin1String("S");
}

void gravaCodigoAtivacao(const QString &codigos)
{
    gravaSegredo(grupoAtivacao, QStringLiteral("COD_ATIVACAO_ENCRYPT"), codigos);
}

QString leCodigoAtivacao()
{
    return leSegredo(grupoAtivacao, QStringLiteral("COD_ATIVACAO_ENCRYPT"));
}

bool leParDeCodigos(QString *codigo, QString *confirmacao)
{
    const QStringList partes = leCodigoAtivacao().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (partes.size() != 2)
        return false;
    *codigo = partes.at(0);
    *confirmacao = partes.at(1);
    return true;
}

void gravaCnpjEstabelecimento(const QString &cnpj)
{
    gravaTexto(grupoAtivacao, QStringLiteral("CNPJ_ESTABELECIMENTO"), cnpj);
}

QString leCnpjEstabelecimento()
{
    return Armazenamento(grupoAtivacao).texto(QStringLiteral("CNPJ_ESTABELECIMENTO"));
}

void gravaEstadoFederacao(int indice)
{
    gravaTexto(grupoAtivacao, QStringLiteral("ESTADO_FEDERACAO"), indice);
}

int leEstadoFederacao()
{
    return Armazenamento(grupoAtivacao).inteiro(QStringLiteral("ESTADO_FEDERACAO"));
}

void gravaCertificadoDigital(int indice)
{
    gravaTexto(grupoAtivacao, QStringLiteral("CERTIFICADO_DIGITAL"), indice);
}

int leCertificadoDigital()
{
    return Armazenamento(grupoAtivacao).inteiro(QStringLiteral("CERTIFICADO_DIGITAL"));
}

void gravaCnpjSoftwareHouse(const QString &cnpj)
{
    gravaTexto(grupoVinculacao, QStringLiteral("CNPJ_SOFTWARE_HOUSE"), cnpj);
}

QString leCnpjSoftwareHouse()
{
    return Armazenamento(grupoVinculacao).texto(QStringLiteral("CNPJ_SOFTWARE_HOUSE"));
}

void gravaAssinaturaAC(const QString &assinatura)
{
    gravaSegredo(grupoVinculacao, QStringLiteral("ASSINATURA_AC_ENCRYPT"), assinatura);
}

QString leAssinaturaAC()
{
    return leSegredo(grupoVinculacao, QStringLiteral("ASSINATURA_AC_ENCRYPT"));
}

void gravaEstadoRede(const EstadoTelaRede &estado)
{
    Armazenamento rede(grupoRede);
    rede.grava(QStringLiteral("INTERFACE_CABO"), estado.interfaceCabo);
    rede.grava(QStringLiteral("INTERFACE_WIFI"), estado.interfaceWifi);
    rede.grava(QStringLiteral("INTERFACE_MODEM1"), estado.interfaceModem1);
    rede.grava(QStringLiteral("INTERFACE_MODEM2"), estado.interfaceModem2);

    gravaInterfaceLan(rede, QStringLiteral("INTERFACE_CABO"), estado.cabo);
    gravaInterfaceLan(rede, QStringLiteral("INTERFACE_WIFI"), estado.wifi);
    rede.settings().beginGroup(QStringLiteral("INTERFACE_WIFI"));
    rede.grava(QStringLiteral("SSID"), estado.ssid);
    rede.grava(QStringLiteral("TIPO_SEG"), estado.tipoSeguranca);
    rede.gravaCifrado(QStringLiteral("CODIGO_ACESSO"), estado.codigoAcesso);
    rede.settings().endGroup();

    gravaModem(rede, QStringLiteral("INTERFACE_MODEM1"), estado.modem1);
    gravaModem(rede, QStringLiteral("INTERFACE_MODEM2"), estado.modem2);
}

EstadoTelaRede leEstadoRede()
{
    const QString nao = QStringLiteral("N");
    Armazenamento rede(grupoRede);
    EstadoTelaRede estado;
    estado.interfaceCabo = rede.texto(QStringLiteral("INTERFACE_CABO"), nao);
    estado.interfaceWifi = rede.texto(QStringLiteral("INTERFACE_WIFI"), nao);
    estado.interfaceModem1 = rede.texto(QStringLiteral("INTERFACE_MODEM1"), nao);
    estado.interfaceModem2 = rede.texto(QStringLiteral("INTERFACE_MODEM2"), nao);

    estado.cabo = leInterfaceLan(rede, QStringLiteral("INTERFACE_CABO"));
    estado.wifi = leInterfaceLan(rede, QStringLiteral("INTERFACE_WIFI"));
    rede.settings().beginGroup(QStringLiteral("INTERFACE_WIFI"));
    estado.ssid = rede.texto(QStringLiteral("SSID"), QStringLiteral("00"));
    estado.tipoSeguranca = rede.inteiro(QStringLiteral("TIPO_SEG"));
    estado.codigoAcesso = rede.textoCifrado(QStringLiteral("CODIGO_ACESSO"), QStringLiteral("0"));
    rede.settings().endGroup();

    estado.modem1 = leModem(rede, QStringLiteral("INTERFACE_MODEM1"));
    estado.modem2 = leModem(rede, QStringLiteral("INTERFACE_MODEM2"));
    return estado;
}
