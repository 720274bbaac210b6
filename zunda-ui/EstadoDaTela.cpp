/*
 * Reads and writes what the operator last entered on the activation, linkage and network pages,
 * each call opening an ArmazenamentoDoUsuario on a named group. Activation fields live in
 * "ATIVACAO", the software-house CNPJ and the AC signature in "VINCULACAO", and the network page
 * in "REDE", where each interface has its own subgroup. The subgroups are described by tables of
 * pointers to members, so one write template and one read template serve both the LAN and modem
 * records. The wifi subgroup gets its extra fields in a second pass over the same group.
 */
#include "EstadoDaTela.h"

#include "ArmazenamentoDoUsuario.h"
#include "CodigoGuardado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QVector>

#include <cstdint>

namespace {

using Armazenamento = ArmazenamentoDoUsuario;

const QString grupoAtivacao = QStringLiteral("ATIVACAO");
const QString grupoVinculacao = QStringLiteral("VINCULACAO");
const QString grupoRede = QStringLiteral("REDE");
const QString enderecoPadrao = valorDeFabrica::endereco;

void gravaTexto(const QString &grupo, const QString &chave, const QVariant &valor)
{
    // A fresh storage object per call, so each write stands alone.
    Armazenamento(grupo).grava(chave, valor);
}

// Os campos de um subgrupo da página de rede: chave, membro do registro e valor na ausência.
// Cada subgrupo tem um segredo, gravado cifrado com a chave do próprio subgrupo.
template <typename Registro>
struct CamposDoSubgrupo
{
    struct Inteiro
    {
        const char *chave;
        int Registro::*membro;
    };
    struct Texto
    {
        const char *chave;
        QString Registro::*membro;
        QString padrao;
    };
    // Integers are read without a per-field default; texts carry their own default for when
    // nothing is stored.
    QVector<Inteiro> inteiros;
    QVector<Texto> textos;
    Texto segredo;
};

const CamposDoSubgrupo<EstadoTelaRede::InterfaceLan> &camposDeLan()
{
    using Lan = EstadoTelaRede::InterfaceLan;
    // Built once on first use and shared by the cable and wifi subgroups. The keys are the stored
    // names, odd spellings included: changing one here stops earlier saved values from being read.
    static const CamposDoSubgrupo<Lan> campos{
        {{"PRIORIRIDADE", &Lan::prioridade}, {"TIPO_LAN", &Lan::tipoLan}, {"TIPO_PROXY", &Lan::tipoProxy}},
        {{"LAN_IP", &Lan::ip, enderecoPadrao},
         {"MASK", &Lan::mascara, enderecoPadrao},
         {"GATEWAY", &Lan::gateway, enderecoPadrao},
         {"DNS1", &Lan::dns1, enderecoPadrao},
         {"DNS2", &Lan::dns2, enderecoPadrao},
         {"PROXY_IP", &Lan::proxyIp, enderecoPadrao},
         {"PORTA", &Lan::proxyPorta, QString()},
         {"USUARIO", &Lan::proxyUsuario, QString()}},
        {"SENHA", &Lan::proxySenha, QString()}};
    return campos;
}

const CamposDoSubgrupo<EstadoTelaRede::Modem> &camposDeModem()
{
    using Modem = EstadoTelaRede::Modem;
    const QString zero = valorDeFabrica::dadoDoModem;
    // O APN sem nada guardado é o mesmo "0" dos outros campos do modem: nenhum exemplo inventado.
    static const CamposDoSubgrupo<Modem> campos{{{"PRIORIRIDADE", &Modem::prioridade}},
                                                {{"APN", &Modem::apn, zero},
                                                 {"TELEFONE", &Modem::telefone, zero},
                                                 {"USUARIO", &Modem::usuario, zero}},
                                                {"SENHA", &Modem::senha, zero}};
    return campos;
}

template <typename Registro>
void gravaSubgrupo(Armazenamento &rede, const QString &subgrupo, const Registro &registro,
                   const CamposDoSubgrupo<Registro> &campos)
{
    // Every key below is written inside the subgroup, so the cable IP lands under
    // INTERFACE_CABO/LAN_IP; beginGroup and endGroup must stay paired on the same object.
    rede.settings().beginGroup(subgrupo);
    for (const auto &campo : campos.inteiros)
        rede.grava(QLatin1String(campo.chave), registro.*campo.membro);
    for (const auto &campo : campos.textos)
        rede.grava(QLatin1String(campo.chave), registro.*campo.membro);
    // A new cipher key is drawn inside the subgroup on each save, just before the secret is
    // written with it.
    rede.sorteiaChaveDaCifra();
    rede.gravaCifrado(QLatin1String(campos.segredo.chave), registro.*campos.segredo.membro);
    rede.settings().endGroup();
}

template <typename Registro>
Registro leSubgrupo(Armazenamento &rede, const QString &subgrupo, const CamposDoSubgrupo<Registro> &campos)
{
    Registro registro;
    rede.settings().beginGroup(subgrupo);
    for (const auto &campo : campos.inteiros)
        registro.*campo.membro = rede.inteiro(QLatin1String(campo.chave));
    for (const auto &campo : campos.textos)
        registro.*campo.membro = rede.texto(QLatin1String(campo.chave), campo.padrao);
    // The secret is read back with the key kept in the same subgroup; its table default covers a
    // subgroup never saved.
    registro.*campos.segredo.membro = rede.textoCifrado(QLatin1String(campos.segredo.chave), campos.segredo.padrao);
    rede.settings().endGroup();
    return registro;
}

} // namespace

void gravaModuloAtivo(bool ativo)
{
    gravaTexto(grupoAtivacao, QStringLiteral("STATUS_MODULO_ATIVO"), ativo ? QStringLiteral("S") : QStringLiteral("N"));
}

// Sem resposta guardada, o módulo com um código guardado conta como ativo.
bool leModuloAtivo()
{
    // A stored "S" reads as active; any other non-empty text reads as inactive.
    const QString guardado = Armazenamento(grupoAtivacao).texto(QStringLiteral("STATUS_MODULO_ATIVO"));
    if (!guardado.isEmpty())
        return guardado == QLatin1String("S");
    // Example: nothing stored and the pair "abc|def" gives true; "abc|" leaves one part and gives
    // false.
    QString codigo;
    QString confirmacao;
    return leParDeCodigos(&codigo, &confirmacao);
}

void gravaCodigoAtivacao(const QString &codigos)
{
    CodigoGuardado::gravaParDoUsuario(codigos);
}

QString leCodigoAtivacao()
{
    return CodigoGuardado::leParDoUsuario();
}

bool leParDeCodigos(QString *codigo, QString *confirmacao)
{
    // SkipEmptyParts drops blanks before counting: "|a||b|" yields a and b, while "a|b|c" has
    // three parts and fails, leaving both outputs untouched.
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

int leEstadoFederacao(int padrao)
{
    return Armazenamento(grupoAtivacao).inteiro(QStringLiteral("ESTADO_FEDERACAO"), padrao);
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
    // Goes through gravaSegredo rather than plain grava, so the signature is stored ciphered.
    Armazenamento::gravaSegredo(grupoVinculacao, QStringLiteral("ASSINATURA_AC_ENCRYPT"), assinatura);
}

QString leAssinaturaAC()
{
    return Armazenamento::leSegredo(grupoVinculacao, QStringLiteral("ASSINATURA_AC_ENCRYPT"));
}

void gravaEstadoRede(const EstadoTelaRede &estado)
{
    // The four interface flags are top-level REDE keys; their settings go in subgroups of the same
    // names.
    Armazenamento rede(grupoRede);
    rede.grava(QStringLiteral("INTERFACE_CABO"), estado.interfaceCabo);
    rede.grava(QStringLiteral("INTERFACE_WIFI"), estado.interfaceWifi);
    rede.grava(QStringLiteral("INTERFACE_MODEM1"), estado.interfaceModem1);
    rede.grava(QStringLiteral("INTERFACE_MODEM2"), estado.interfaceModem2);

    gravaSubgrupo(rede, QStringLiteral("INTERFACE_CABO"), estado.cabo, camposDeLan());
    gravaSubgrupo(rede, QStringLiteral("INTERFACE_WIFI"), estado.wifi, camposDeLan());
    // The wifi subgroup is reopened after its LAN fields to add the network name, security type
    // and access code; no new cipher key is drawn for this.
    rede.settings().beginGroup(QStringLiteral("INTERFACE_WIFI"));
    rede.grava(QStringLiteral("SSID"), estado.ssid);
    rede.grava(QStringLiteral("TIPO_SEG"), estado.tipoSeguranca);
    rede.gravaCifrado(QStringLiteral("CODIGO_ACESSO"), estado.codigoAcesso);
    rede.settings().endGroup();

    gravaSubgrupo(rede, QStringLiteral("INTERFACE_MODEM1"), estado.modem1, camposDeModem());
    gravaSubgrupo(rede, QStringLiteral("INTERFACE_MODEM2"), estado.modem2, camposDeModem());
}

EstadoTelaRede leEstadoRede()
{
    // Each interface reads as off ("N") until a value is saved.
    const QString nao = QStringLiteral("N");
    Armazenamento rede(grupoRede);
    EstadoTelaRede estado;
    estado.interfaceCabo = rede.texto(QStringLiteral("INTERFACE_CABO"), nao);
    estado.interfaceWifi = rede.texto(QStringLiteral("INTERFACE_WIFI"), nao);
    estado.interfaceModem1 = rede.texto(QStringLiteral("INTERFACE_MODEM1"), nao);
    estado.interfaceModem2 = rede.texto(QStringLiteral("INTERFACE_MODEM2"), nao);

    estado.cabo = leSubgrupo(rede, QStringLiteral("INTERFACE_CABO"), camposDeLan());
    estado.wifi = leSubgrupo(rede, QStringLiteral("INTERFACE_WIFI"), camposDeLan());
    rede.settings().beginGroup(QStringLiteral("INTERFACE_WIFI"));
    // The factory values apply while nothing is saved.
    estado.ssid = rede.texto(QStringLiteral("SSID"), valorDeFabrica::ssid);
    estado.tipoSeguranca = rede.inteiro(QStringLiteral("TIPO_SEG"));
    estado.codigoAcesso = rede.textoCifrado(QStringLiteral("CODIGO_ACESSO"), valorDeFabrica::codigoDeAcesso);
    rede.settings().endGroup();

    estado.modem1 = leSubgrupo(rede, QStringLiteral("INTERFACE_MODEM1"), camposDeModem());
    estado.modem2 = leSubgrupo(rede, QStringLiteral("INTERFACE_MODEM2"), camposDeModem());
    return estado;
}
