/*
 * Checks a raw equipment reply against a per-function table. problema finds the function's row,
 * then checks strict UTF-8, the echoed six-digit session, a five-digit return code of the
 * function's family, the field count for success or failure, and the CCCC and message fields. On
 * success it also runs the row's own check. Those checks decode base64 fields, parse the embedded
 * CF-e, match its Id to field 9 and test the access key against the equipment data through
 * chaveValida. Each check returns the first problem as text, or an empty string when there is
 * none.
 */
#include "ConferenciaDeRespostas.h"

#include "LeituraDaResposta.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>
#include <QVector>

namespace {

using Equipamento = ConferenciaDeRespostas::Equipamento;
// Conferência própria de uma função, sobre os campos de uma resposta de sucesso.
using Conferencia = QString (*)(const QStringList &campos, const Equipamento &equipamento);

// One row per driver function: the two-digit family its return codes must start with, the exact
// field counts on success and on failure, whether field 3 is a four-digit CCCC, and the extra
// check for successful replies.
struct Disposicao
{
    const char *funcao;
    const char *familia;
    int camposNoSucesso;
    int camposNaFalha;
    bool comCCCC;
    // Null when a successful reply needs only the common checks.
    Conferencia conferencia;
};

// Formato de um campo, pela posição contada a partir de 1.
struct FormatoDoCampo
{
    int posicao;
    QString expressao;
};

// Lets the whole field also be empty; for example, opcional(ip) accepts "" or an address.
QString opcional(const QString &expressao)
{
    return QStringLiteral("(%1)?").arg(expressao);
}

// Each octet must have exactly three digits, so addresses are expected zero-padded.
const QString ip = QStringLiteral("\\d{3}\\.\\d{3}\\.\\d{3}\\.\\d{3}");
const QString mac = QStringLiteral("[0-9a-fA-F]{2}(:[0-9a-fA-F]{2}){5}");
const QString dataEHora = QStringLiteral("\\d{14}");
// Either an empty field or an XML text that contains a config element.
const QString documentoDeRede = opcional(QStringLiteral("<\\?xml.*<config>.*</config>"));

// Field formats of a ConsultarStatusOperacional success reply, fields 6 to 28. Field 6 is also
// compared with the serial number before this table is applied.
const QVector<FormatoDoCampo> formatosDoStatus = {
    {6, "\\d{9}"}, {7, "DHCP|PPPoE|IPFIX"}, {8, ip}, {9, mac}, {10, ip}, {11, ip}, {12, ip}, {13, opcional(ip)},
    {14, "CONECTADO|NAO_CONECTADO"}, {15, "ALTO|MEDIO|BAIXO"}, {16, ".+"}, {17, ".+"}, {18, dataEHora},
    {19, "\\d\\d\\.\\d\\d\\.\\d\\d"}, {20, "\\d\\d\\.\\d\\d"}, {21, "(\\d{44})?"}, {22, "\\d{44}"},
    {23, "\\d{44}"}, {24, opcional(dataEHora)}, {25, opcional(dataEHora)}, {26, "(\\d{8})?"}, {27, "(\\d{8})?"},
    {28, "[0-4]"},
};

// Extra fields checked only for the MFE status reply, after the common ones. Positions not listed,
// such as 38 to 43, are not checked.
const QVector<FormatoDoCampo> formatosDoStatusDoMfe = {
    {29, "[0-2]"}, {30, "(\\d{2})?"}, {31, "\\d"}, {32, "\\d"}, {33, "ETHE|WIFI|GPR1"}, {34, documentoDeRede},
    {35, documentoDeRede}, {36, documentoDeRede}, {37, documentoDeRede}, {44, dataEHora}, {45, dataEHora}, {46, mac},
    {47, mac}, {50, dataEHora}, {53, dataEHora}, {55, "\\d+"}, {56, "\\d+"}, {57, "<\\?xml.*<redes>.*</redes>"},
    {58, "\\d+"},
};

// The \A and \z anchors make the expression match the whole text, and the group keeps alternations
// such as "DHCP|PPPoE" inside the anchors.
bool casa(const QString &expressao, const QString &texto)
{
    return QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(expressao)).match(texto).hasMatch();
}

QString confereFormatos(const QStringList &campos, const QVector<FormatoDoCampo> &formatos)
{
    for (const FormatoDoCampo &formato : formatos) {
        // value returns an empty string for a missing position, so a short list fails only where
        // the format rejects empty text.
        const QString campo = campos.value(formato.posicao - 1);
        if (!casa(formato.expressao, campo))
            return QStringLiteral("campo %1 fora do formato: \"%2\"").arg(formato.posicao).arg(campo.left(200));
    }
    return QString();
}

bool utf8Estrito(const QByteArray &bytes)
{
    QTextCodec::ConverterState estado;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &estado);
    // invalidChars counts bad sequences and remainingChars counts a sequence cut off at the end,
    // so both must be zero.
    return estado.invalidChars == 0 && estado.remainingChars == 0;
}

bool decodificaBase64(const QString &texto, QByteArray *bytes)
{
    const QByteArray::FromBase64Result resultado = QByteArray::fromBase64Encoding(
        texto.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    *bytes = resultado.decoded;
    // Invalid base64 aborts the decoding. An empty result is also rejected, and the bytes must be
    // strict UTF-8.
    return resultado && !bytes->isEmpty() && utf8Estrito(*bytes);
}

// A chave conta do emitente, do mês da emissão e do equipamento que a emitiu.
QString confereChave(const QString &chaveComPrefixo, const QString &carimbo, const Equipamento &equipamento)
{
    if (!ConferenciaDeRespostas::chaveValida(chaveComPrefixo))
        return QStringLiteral("chave inválida: %1").arg(chaveComPrefixo);
    // Drops the "CFe" prefix, leaving the 44 digits.
    const QString chave = chaveComPrefixo.mid(3);
    // Offsets in the 44 digits: 0-1 are the state code; 2-5 are the year and month, taken from
    // characters 3-6 of the fourteen-digit stamp; 6-19 are the taxpayer CNPJ; 20-21 are model 59;
    // 22-30 are the serial number.
    const bool confere = chave.left(2).toInt() == equipamento.cUF && chave.mid(2, 4) == carimbo.mid(2, 4)
                         && chave.mid(6, 14) == equipamento.cnpjDoContribuinte && chave.mid(20, 2) == QLatin1String("59")
                         && chave.mid(22, 9) == equipamento.numeroDeSerie;
    return confere ? QString() : QStringLiteral("chave %1 não é deste equipamento ou desta data (%2)").arg(chave, carimbo);
}

// O CF-e em base64 do campo `campoDoXml`, com a chave do campo 9 e o carimbo de `campoDoCarimbo`.
QString confereCFe(const QStringList &campos, int campoDoXml, int campoDoCarimbo, const Equipamento &equipamento)
{
    QByteArray xml;
    // Field positions are 1-based. at() is safe here because problema has already checked the
    // field count.
    if (!decodificaBase64(campos.at(campoDoXml - 1), &xml))
        return QStringLiteral("campo %1 não é base64 de um texto UTF-8").arg(campoDoXml);
    QDomDocument documento;
    QString erro;
    if (!documento.setContent(xml, &erro))
        return QStringLiteral("CF-e do campo %1 não é XML: %2").arg(campoDoXml).arg(erro);
    const QString id = documento.documentElement().firstChildElement(QStringLiteral("infCFe")).attribute(QStringLiteral("Id"));
    // campos.at(8) is field 9, the key with its CFe prefix.
    if (id != campos.at(8))
        return QStringLiteral("infCFe/@Id %1 difere do campo 9 %2").arg(id, campos.at(8));
    if (!casa(dataEHora, campos.at(campoDoCarimbo - 1)))
        return QStringLiteral("campo %1 não é data e hora: %2").arg(campoDoCarimbo).arg(campos.at(campoDoCarimbo - 1));
    return confereChave(campos.at(8), campos.at(campoDoCarimbo - 1), equipamento);
}

QString confereVenda(const QStringList &campos, const Equipamento &equipamento)
{
    const QString erro = confereCFe(campos, 7, 8, equipamento);
    if (!erro.isEmpty())
        return erro;
    static const QVector<FormatoDoCampo> formatos = {
        {10, "\\d+\\.\\d\\d"}, {11, "(\\d{11}|\\d{14})?"}, {12, "[A-Za-z0-9+/]{342}=="}};
    return confereFormatos(campos, formatos);
}

QString confereFimAFim(const QStringList &campos, const Equipamento &equipamento)
{
    // In the end-to-end reply, field 8 must be six zeros, the CF-e is in field 6 and its stamp is
    // in field 7.
    if (campos.at(7) != QLatin1String("000000"))
        return QStringLiteral("numDocFiscal não é 000000: %1").arg(campos.at(7));
    return confereCFe(campos, 6, 7, equipamento);
}

QString confereCsr(const QStringList &campos, const Equipamento &)
{
    QByteArray pem;
    // Field 6 must decode to strict UTF-8 text that starts with the PEM header of a certificate
    // request.
    if (!decodificaBase64(campos.at(5), &pem) || !pem.startsWith("-----BEGIN CERTIFICATE REQUEST-----"))
        return QStringLiteral("campo 6 não é o pedido de certificado em base64");
    return QString();
}

QString confereLog(const QStringList &campos, const Equipamento &)
{
    QByteArray log;
    if (!decodificaBase64(campos.at(5), &log))
        return QStringLiteral("campo 6 não é base64 de um texto UTF-8");
    static const QString linhaDoLog = QStringLiteral(
        "\\d{14}\\|(SAT|SAT-SEFAZ|SEFAZ-SAT|AC-SAT|SAT-AC|CSE-MFE|MFE-CSE|AC-MFE|MFE-AC)\\|(info|erro)\\|[^|]*");
    // Every line, including the last, must match. Text ending in a newline leaves an empty last
    // line, which fails.
    for (const QString &linha : QString::fromUtf8(log).split(QLatin1Char('\n')))
        if (!casa(linhaDoLog, linha))
            return QStringLiteral("linha do log fora do formato: %1").arg(linha);
    return QString();
}

QString confereStatus(const QStringList &campos, const Equipamento &equipamento)
{
    // Field 6 must equal the serial number before the format table is applied.
    if (campos.at(5) != equipamento.numeroDeSerie)
        return QStringLiteral("NSERIE %1 não é o do equipamento").arg(campos.at(5));
    return confereFormatos(campos, formatosDoStatus);
}

QString confereStatusDoMfe(const QStringList &campos, const Equipamento &equipamento)
{
    const QString erro = confereStatus(campos, equipamento);
    // The MFE reply must pass the common status checks first.
    return erro.isEmpty() ? confereFormatos(campos, formatosDoStatusDoMfe) : erro;
}

// Lookup is by exact function name. ConsultarStatusOperacional and its MFE variant share family 10
// but expect 28 and 58 fields. The two network-configuration rows share family 12.
const Disposicao disposicoes[] = {
    {"AtivarSAT", "04", 6, 5, false, confereCsr},
    {"ComunicarCertificadoICPBRASIL", "05", 5, 5, false, nullptr},
    {"EnviarDadosVenda", "06", 12, 6, true, confereVenda},
    {"CancelarUltimaVenda", "07", 12, 6, true, confereVenda},
    {"ConsultarSAT", "08", 5, 5, false, nullptr},
    {"TesteFimAFim", "09", 9, 5, false, confereFimAFim},
    {"ConsultarStatusOperacional", "10", 28, 5, false, confereStatus},
    {"ConsultarStatusOperacionalMFE", "10", 58, 5, false, confereStatusDoMfe},
    {"ConsultarNumeroSessao", "11", 5, 5, false, nullptr},
    {"ConfigurarInterfaceDeRede", "12", 5, 5, false, nullptr},
    {"ConfigurarInterfaceDeRedeMFE", "12", 5, 5, false, nullptr},
    {"AssociarAssinatura", "13", 6, 6, true, nullptr},
    {"AtualizarSoftwareSAT", "14", 5, 5, false, nullptr},
    {"ExtrairLogs", "15", 6, 5, false, confereLog},
    {"BloquearSAT", "16", 5, 5, false, nullptr},
    {"DesbloquearSAT", "17", 5, 5, false, nullptr},
    {"TrocarCodigoDeAtivacao", "18", 5, 5, false, nullptr},
    {"ReiniciarMFE", "20", 5, 5, false, nullptr},
};

const Disposicao *disposicaoDe(const QByteArray &funcao)
{
    // Linear search in which the first row with the same name wins.
    for (const Disposicao &disposicao : disposicoes)
        if (funcao == disposicao.funcao)
            return &disposicao;
    return nullptr;
}

} // namespace

QString ConferenciaDeRespostas::problema(const QByteArray &funcao, int sessao, const QByteArray &resposta) const
{
    const Disposicao *disposicao = disposicaoDe(funcao);
    if (!disposicao)
        return QStringLiteral("função sem disposição conhecida: %1").arg(QString::fromLatin1(funcao));
    if (resposta.isEmpty())
        return QStringLiteral("resposta vazia");
    if (!utf8Estrito(resposta))
        return QStringLiteral("resposta não é UTF-8");
    // split always yields at least one element, so at(0) below exists even for a reply with no
    // separator.
    const QStringList campos = LeituraDaResposta::campos(QString::fromUtf8(resposta));
    const QString sessaoEcoada = LeituraDaResposta::sessao(sessao);
    if (campos.at(0) != sessaoEcoada)
        return QStringLiteral("sessão %1 em vez de %2").arg(campos.at(0), sessaoEcoada);
    const QString codigo = campos.value(1);
    // The code must be exactly five digits and start with the family; for example, "06000" passes
    // for EnviarDadosVenda and "07000" does not.
    if (!casa(QStringLiteral("\\d{5}"), codigo) || !codigo.startsWith(QLatin1String(disposicao->familia)))
        return QStringLiteral("código de retorno %1 fora da família %2").arg(codigo, QLatin1String(disposicao->familia));
    // A code ending in 000 is success, and 04006 counts as success too. For EnviarDadosVenda,
    // "06000" expects 12 fields and "06001" expects 6.
    const bool sucesso = codigo.endsWith(QLatin1String("000")) || codigo == QLatin1String("04006");
    const int esperados = sucesso ? disposicao->camposNoSucesso : disposicao->camposNaFalha;
    if (campos.size() != esperados)
        return QStringLiteral("%1 campos em vez de %2").arg(campos.size()).arg(esperados);
    // When present, the CCCC is field 3, which moves the message to field 4.
    if (disposicao->comCCCC && !casa(QStringLiteral("\\d{4}"), campos.at(2)))
        return QStringLiteral("CCCC fora do formato: %1").arg(campos.at(2));
    // Every row expects at least five fields, so index 2 or 3 exists here.
    if (campos.at(disposicao->comCCCC ? 3 : 2).isEmpty())
        return QStringLiteral("mensagem vazia");
    if (sucesso && disposicao->conferencia)
        return disposicao->conferencia(campos, m_equipamento);
    return QString();
}

// Weights 2 to 9 are applied from the 43rd digit leftward, restarting at 2 after 9. The check
// digit is 11 minus the sum modulo 11, with 10 and 11 mapped to 0. For example, a remainder of 0
// gives 11, so 0; a remainder of 1 gives 10, so 0; a remainder of 5 gives 6.
bool ConferenciaDeRespostas::chaveValida(const QString &chaveComPrefixo)
{
    if (!casa(QStringLiteral("CFe\\d{44}"), chaveComPrefixo))
        return false;
    const QString algarismos = chaveComPrefixo.mid(3);
    int soma = 0;
    for (int i = 42, peso = 2; i >= 0; --i, peso = peso == 9 ? 2 : peso + 1)
        soma += algarismos.at(i).digitValue() * peso;
    const int digito = 11 - soma % 11;
    return algarismos.at(43).digitValue() == (digito >= 10 ? 0 : digito);
}
