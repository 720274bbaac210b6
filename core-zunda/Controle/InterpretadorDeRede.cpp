#include "InterpretadorDeRede.h"

#include "TabelaDeTexto.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString senhaEscondida = QStringLiteral("********");

} // namespace

QString InterpretadorDeRede::rotuloElementoRede(const QString &nome)
{
    static const QHash<QString, QString> rotulos = {
        {"name", "Nome"},
        {"prioridade", "Prioridade"},
        {"tipoInter", "Tipo da interface"},
        {"tipoLan", "Tipo do IP"},
        {"lanIP", "Endereço IP"},
        {"lanMask", "Mascara"},
        {"lanGW", "Gateway"},
        {"lanDNS1", "DNS1"},
        {"lanDNS2", "DNS2"},
        {"proxy", "Tipo do proxy"},
        {"proxy_ip", "Endereço do proxy"},
        {"proxy_porta", "Porta do proxy"},
        {"seg", "Segurança"},
        {"codigo", "Codigo de acesso ao roteador"},
        {"wepAuthType", "Tipo de autenticação"},
        {"wepDefTxKey", "Chave de autenticação"},
        {"wepENC", "Encriptação"},
        {"usuario", "Usuário"},
        {"senha", "Senha"},
        {"phone", "Telefone"},
        {"APN", "Acesso (APN)"},
        {"ssid", "Nome(SSID)"},
        {"cripto", "Criptografia"},
        {"sinal", "Sinal"},
    };
    return rotulos.value(nome, nome);
}

QString InterpretadorDeRede::tabelaConfiguracaoRede(const QString &rotulo, const QString &xml)
{
    QString tabela = TabelaDeTexto::linha({rotulo, QString()});
    for (const QString &parte : corta(xml)) {
        if (ehMarcaDoDocumento(parte, QStringLiteral("config")))
            continue;
        const QString nome = parte.section(TabelaDeTexto::separadorDeColunas, 0, 0);
        tabela += linhaDoElemento(parte, QStringLiteral("%1 da %2").arg(rotuloElementoRede(nome), rotulo),
                                  QStringLiteral("  "), rotulo);
    }
    return tabela;
}

QString InterpretadorDeRede::tabelaListaRedes(const QString &rotulo, const QString &xml)
{
    QString tabela = TabelaDeTexto::linha({rotulo, QString()});
    int rede = 1;
    for (const QString &parte : corta(xml)) {
        if (parte.compare(QLatin1String("rede"), Qt::CaseInsensitive) == 0) {
            tabela += TabelaDeTexto::linha({QStringLiteral("  REDE WIFI"), QString::number(rede++)});
            continue;
        }
        if (ehMarcaDoDocumento(parte, QStringLiteral("redes")) || parte.contains(QLatin1String("/rede")))
            continue;
        const QString nome = parte.section(TabelaDeTexto::separadorDeColunas, 0, 0);
        tabela += linhaDoElemento(parte, rotuloElementoRede(nome), QStringLiteral("    "), rotulo);
    }
    return tabela;
}

bool InterpretadorDeRede::ehSenha(const QString &nome)
{
    return nome == QLatin1String("codigo") || nome == QLatin1String("senha") || nome == QLatin1String("proxy_senha");
}

QString InterpretadorDeRede::escondeSenhas(const QString &texto)
{
    static const QRegularExpression senha(QStringLiteral("<(codigo|senha|proxy_senha)>[^<]+</\\1>"));
    QString escondido = texto;
    return escondido.replace(senha, QStringLiteral("<\\1>%1</\\1>").arg(senhaEscondida));
}

QStringList InterpretadorDeRede::corta(const QString &xml)
{
    return QString(xml)
        .replace(QLatin1String("><"), TabelaDeTexto::fimDeLinha)
        .replace(QLatin1Char('>'), TabelaDeTexto::separadorDeColunas)
        .replace(QLatin1Char('<'), TabelaDeTexto::separadorDeColunas)
        .split(TabelaDeTexto::fimDeLinha);
}

// A declaração e as marcas de abertura e fechamento da raiz não são elementos.
bool InterpretadorDeRede::ehMarcaDoDocumento(const QString &parte, const QString &raiz)
{
    return parte.contains(QLatin1String("?xml")) || parte.compare(raiz, Qt::CaseInsensitive) == 0
           || parte.contains(QLatin1Char('/') + raiz);
}

QString InterpretadorDeRede::linhaDoElemento(const QString &parte, const QString &rotuloDoElemento,
                                             const QString &recuo, const QString &rotulo)
{
    const QStringList celulas = parte.split(TabelaDeTexto::separadorDeColunas);
    if (celulas.size() == 3)
        return TabelaDeTexto::linha(
            {recuo + rotuloDoElemento, ehSenha(celulas.at(0)) ? senhaEscondida : celulas.at(1)});
    return TabelaDeTexto::linha({recuo + rotulo + QStringLiteral(".?"),
                                 QString(parte).replace(TabelaDeTexto::separadorDeColunas, QStringLiteral(" "))});
}
