/*
 * Builds label/value table rows from the network XML documents and hides password values. Both
 * table functions start with a header row carrying the caller's label. Each then cuts the document
 * into "name␟value␟/name" pieces with corta and skips the declaration and root tags through
 * ehMarcaDoDocumento. Every remaining piece becomes a row through linhaDoElemento, labelled by
 * rotuloElementoRede. The configuration table appends "da <rotulo>" to each label. The network
 * list numbers each opening "rede" tag and indents its elements deeper. The same list of password
 * names drives both the row masking and escondeSenhas.
 */
#include "InterpretadorDeRede.h"

#include "TabelaDeTexto.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString senhaEscondida = QStringLiteral("********");

// Os elementos secretos dos documentos de rede: o do Wi-Fi, o do modem e o do proxy.
const QStringList &nomesDasSenhas()
{
    static const QStringList nomes = {QStringLiteral("codigo"), QStringLiteral("senha"), QStringLiteral("proxy_senha")};
    return nomes;
}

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
    // An element name missing from the table is shown under its own name.
    return rotulos.value(nome, nome);
}

QString InterpretadorDeRede::tabelaConfiguracaoRede(const QString &rotulo, const QString &xml)
{
    QString tabela = TabelaDeTexto::linha({rotulo, QString()});
    for (const QString &parte : corta(xml)) {
        if (ehMarcaDoDocumento(parte, QStringLiteral("config")))
            continue;
        // The element name is the text before the first separator of the piece.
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
        // A bare "rede" piece is the opening tag of one network. It adds a numbered row, and the
        // numbering starts at 1. Its closing "/rede" piece is skipped below.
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
    return nomesDasSenhas().contains(nome);
}

QString InterpretadorDeRede::escondeSenhas(const QString &texto)
{
    // The pattern is built once from the password names. "[^<]+" needs at least one character, so
    // empty passwords are left as they are.
    static const QRegularExpression senha(
        QStringLiteral("<(%1)>[^<]+</\\1>").arg(nomesDasSenhas().join(QLatin1Char('|'))));
    QString escondido = texto;
    // Keeps the tag name through the back-reference. For example, "<senha>abc</senha>" becomes
    // "<senha>********</senha>".
    return escondido.replace(senha, QStringLiteral("<\\1>%1</\\1>").arg(senhaEscondida));
}

// Um elemento vazio chega cortado em dois pedaços ("<nome></nome>") ou num só ("<nome/>"): vira um
// pedaço como os outros, de valor vazio.
QStringList InterpretadorDeRede::corta(const QString &xml)
{
    const QString separador = TabelaDeTexto::separadorDeColunas;
    const QStringList partes = QString(xml)
                                   .replace(QLatin1String("><"), TabelaDeTexto::fimDeLinha)
                                   .replace(QLatin1Char('>'), separador)
                                   .replace(QLatin1Char('<'), separador)
                                   .split(TabelaDeTexto::fimDeLinha);
    QStringList elementos;
    for (int i = 0; i < partes.size(); ++i) {
        const QString &parte = partes.at(i);
        QString vazio;
        // Example: "<a></a>" between other tags arrives as pieces "a" and "/a", and "<a/>" arrives
        // as "a/". Both become "a␟␟/a", which splits into three cells with an empty value.
        if (!parte.contains(separador) && i + 1 < partes.size() && partes.at(i + 1) == QLatin1Char('/') + parte) {
            vazio = parte;
            ++i;
        } else if (!parte.contains(separador) && parte.endsWith(QLatin1Char('/'))) {
            vazio = parte.chopped(1).trimmed();
        }
        elementos << (vazio.isEmpty() ? parte : vazio + separador + separador + QLatin1Char('/') + vazio);
    }
    return elementos;
}

// A declaração e as marcas de abertura e fechamento da raiz não são elementos.
bool InterpretadorDeRede::ehMarcaDoDocumento(const QString &parte, const QString &raiz)
{
    // The closing-root test is a substring match on "/" plus the root name.
    return parte.contains(QLatin1String("?xml")) || parte.compare(raiz, Qt::CaseInsensitive) == 0
           || parte.contains(QLatin1Char('/') + raiz);
}

QString InterpretadorDeRede::linhaDoElemento(const QString &parte, const QString &rotuloDoElemento,
                                             const QString &recuo, const QString &rotulo)
{
    const QStringList celulas = parte.split(TabelaDeTexto::separadorDeColunas);
    // Only a piece with exactly three cells is a plain element. A password is masked only when it
    // has a value, so an empty password shows as empty.
    if (celulas.size() == 3)
        return TabelaDeTexto::linha(
            {recuo + rotuloDoElemento, ehSenha(celulas.at(0)) && !celulas.at(1).isEmpty() ? senhaEscondida : celulas.at(1)});
    // Any other shape is shown raw, with its separators turned into spaces.
    return TabelaDeTexto::linha({recuo + rotulo + QStringLiteral(".?"),
                                 QString(parte).replace(TabelaDeTexto::separadorDeColunas, QStringLiteral(" "))});
}
