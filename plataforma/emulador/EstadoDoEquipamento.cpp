/*
 * Converts an EstadoDoEquipamento to and from the JSON object kept in the state file. paraJson
 * writes every field, turning the code's salt and digest into base64 and invalid dates into empty
 * text. It adds ultimaVenda only when temVenda is set. deJson reads through a Leitor, which keeps
 * only the first type or range problem and goes on returning default values. Nested readers for
 * the sale and for each session pass their error up through absorve. The coherence check runs
 * last, and the caller's state is replaced only when everything succeeds.
 */
#include "EstadoDoEquipamento.h"

#include "Modulo11.h"

#include <QJsonArray>

namespace {

// deJson accepts only this exact value in "formato". For example, a file with formato 2 fails the
// range check in inteiro and is rejected.
constexpr int versaoDoFormato = 1;

// ativacaoDeJson matches stored text against these names, so changing one makes existing state
// files unreadable. NaoAtivado breaks out to the final return, so any unlisted enum value also
// maps to "nao-ativado".
const char *nomeDaAtivacao(EstadoDoEquipamento::Ativacao ativacao)
{
    switch (ativacao) {
    case EstadoDoEquipamento::Ativacao::AguardandoCertificado: return "aguardando-certificado";
    case EstadoDoEquipamento::Ativacao::Ativado: return "ativado";
    case EstadoDoEquipamento::Ativacao::NaoAtivado: break;
    }
    return "nao-ativado";
}

// An invalid moment is written as empty text. Leitor::instante reads empty text back as an invalid
// QDateTime without failing, so an unset moment survives a save and load.
QString textoDe(const QDateTime &instante)
{
    return instante.isValid() ? instante.toString(Qt::ISODate) : QString();
}

QString textoDe(const QDate &data)
{
    return data.isValid() ? data.toString(Qt::ISODate) : QString();
}

// Lê os campos de um objeto guardando o primeiro problema encontrado.
class Leitor
{
public:
    explicit Leitor(const QJsonObject &objeto) : m_objeto(objeto) {}

    QString erro() const { return m_erro; }
    bool ok() const { return m_erro.isEmpty(); }
    // Only the first failure is kept, so the reported field is the earliest one read that went
    // wrong. Later reads still return defaults, so callers can read every field in turn and check
    // ok() once at the end.
    void falha(const QString &campo) { if (ok()) m_erro = QStringLiteral("campo \"%1\" ausente ou inválido").arg(campo); }

    QJsonValue valor(const QString &campo, QJsonValue::Type tipo)
    {
        // A missing key gives an Undefined value, so an absent field fails the same way as one of
        // the wrong type.
        const QJsonValue v = m_objeto.value(campo);
        if (v.type() != tipo)
            falha(campo);
        return v;
    }
    bool tem(const QString &campo) const { return m_objeto.contains(campo); }
    QString texto(const QString &campo) { return valor(campo, QJsonValue::String).toString(); }
    bool logico(const QString &campo) { return valor(campo, QJsonValue::Bool).toBool(); }
    qint64 inteiro(const QString &campo, qint64 minimo, qint64 maximo)
    {
        // JSON numbers arrive as doubles. Fractions and values outside [minimo, maximo] fail. For
        // example, 2.5 truncates to 2, and since 2.0 differs from 2.5 it fails; cUF 100 exceeds 99
        // and fails. The truncated value is returned even on failure.
        const double v = valor(campo, QJsonValue::Double).toDouble();
        if (v < double(minimo) || v > double(maximo) || v != double(qint64(v)))
            falha(campo);
        return qint64(v);
    }
    QByteArray base64(const QString &campo)
    {
        // Beyond requiring a string, no check is made here on the decoded bytes.
        return QByteArray::fromBase64(texto(campo).toLatin1());
    }
    QDateTime instante(const QString &campo)
    {
        const QString t = texto(campo);
        const QDateTime lido = QDateTime::fromString(t, Qt::ISODate);
        // Empty text means "not set" and is accepted; non-empty text that does not parse as ISO
        // fails.
        if (!t.isEmpty() && !lido.isValid())
            falha(campo);
        return lido;
    }
    QDate data(const QString &campo)
    {
        const QString t = texto(campo);
        const QDate lida = QDate::fromString(t, Qt::ISODate);
        if (!t.isEmpty() && !lida.isValid())
            falha(campo);
        return lida;
    }
    QStringList textos(const QString &campo)
    {
        QStringList lidos;
        // An item that is not a string fails the field but still adds an entry, so the list keeps
        // its length.
        for (const QJsonValue &item : valor(campo, QJsonValue::Array).toArray()) {
            if (!item.isString())
                falha(campo);
            lidos << item.toString();
        }
        return lidos;
    }
    QJsonObject objeto(const QString &campo) { return valor(campo, QJsonValue::Object).toObject(); }
    QJsonArray lista(const QString &campo) { return valor(campo, QJsonValue::Array).toArray(); }

    // The nested error is copied only if this reader has not failed yet, which preserves the
    // first-error rule across nested objects.
    void absorve(const Leitor &outro) { if (ok() && !outro.ok()) m_erro = outro.m_erro; }

private:
    QJsonObject m_objeto;
    QString m_erro;
};

QJsonObject vendaParaJson(const VendaEmitida &venda)
{
    // The total is stored as a JSON double. Reading caps it at 2^52, which keeps every accepted
    // value exactly representable.
    return QJsonObject{
        {"chave", venda.chave},
        {"emitidaEm", textoDe(venda.emitidaEm)},
        {"cnpjEmitente", venda.cnpjEmitente},
        {"ieEmitente", venda.ieEmitente},
        {"documentoDoConsumidor", venda.documentoDoConsumidor},
        {"totalEmCentavos", double(venda.totalEmCentavos)},
        {"cancelada", venda.cancelada},
        {"versaoDosDados", venda.versaoDosDados},
    };
}

VendaEmitida vendaDeJson(Leitor &leitor)
{
    // If ultimaVenda is not an object, the outer reader fails first and campos reads an empty
    // object. The failures campos then collects are dropped by absorve.
    Leitor campos(leitor.objeto(QStringLiteral("ultimaVenda")));
    VendaEmitida venda;
    venda.chave = campos.texto(QStringLiteral("chave"));
    venda.emitidaEm = campos.instante(QStringLiteral("emitidaEm"));
    venda.cnpjEmitente = campos.texto(QStringLiteral("cnpjEmitente"));
    venda.ieEmitente = campos.texto(QStringLiteral("ieEmitente"));
    venda.documentoDoConsumidor = campos.texto(QStringLiteral("documentoDoConsumidor"));
    venda.totalEmCentavos = campos.inteiro(QStringLiteral("totalEmCentavos"), 0, qint64(1) << 52);
    venda.cancelada = campos.logico(QStringLiteral("cancelada"));
    // Estados gravados antes do leiaute ser guardado não têm o campo.
    if (campos.tem(QStringLiteral("versaoDosDados")))
        venda.versaoDosDados = campos.texto(QStringLiteral("versaoDosDados"));
    // An empty emitidaEm passes instante but is rejected here, so a loaded sale always has a valid
    // moment and a chave that passes the 44-length check.
    if (!Modulo11::soAlgarismos(venda.chave, 44) || !venda.emitidaEm.isValid())
        campos.falha(QStringLiteral("ultimaVenda"));
    leitor.absorve(campos);
    return venda;
}

QList<SessaoRespondida> sessoesDeJson(Leitor &leitor)
{
    QList<SessaoRespondida> sessoes;
    for (const QJsonValue &item : leitor.lista(QStringLiteral("sessoes"))) {
        // A non-object item becomes an empty object. The "sessoes" failure is recorded before the
        // fields are read, so the error names the list rather than "numero".
        Leitor campos(item.toObject());
        if (!item.isObject())
            campos.falha(QStringLiteral("sessoes"));
        SessaoRespondida sessao;
        sessao.numero = int(campos.inteiro(QStringLiteral("numero"), 0, 999999));
        sessao.resposta = campos.texto(QStringLiteral("resposta"));
        leitor.absorve(campos);
        sessoes << sessao;
    }
    return sessoes;
}

EstadoDoEquipamento::Ativacao ativacaoDeJson(Leitor &leitor)
{
    // An unknown name fails and returns NaoAtivado only as a placeholder. deJson then discards the
    // result, because the reader is no longer ok.
    const QString nome = leitor.texto(QStringLiteral("ativacao"));
    for (auto ativacao : {EstadoDoEquipamento::Ativacao::NaoAtivado,
                          EstadoDoEquipamento::Ativacao::AguardandoCertificado,
                          EstadoDoEquipamento::Ativacao::Ativado})
        if (nome == QLatin1String(nomeDaAtivacao(ativacao)))
            return ativacao;
    leitor.falha(QStringLiteral("ativacao"));
    return EstadoDoEquipamento::Ativacao::NaoAtivado;
}

// O que os campos soltos não garantem: um equipamento ativado tem código e contribuinte.
bool coerente(const EstadoDoEquipamento &estado, QString *erro)
{
    // This check applies to every state. A number that fails soAlgarismos with 9 is rejected even
    // when nothing is activated.
    if (!Modulo11::soAlgarismos(estado.numeroDeSerie, 9)) {
        *erro = QStringLiteral("número de série inválido");
        return false;
    }
    // Both AguardandoCertificado and Ativado need a defined code and a CNPJ that passes the
    // 14-length check.
    if (estado.ativacao != EstadoDoEquipamento::Ativacao::NaoAtivado
        && (!estado.codigo.definido() || !Modulo11::soAlgarismos(estado.cnpjContribuinte, 14))) {
        *erro = QStringLiteral("equipamento ativado sem código ou sem CNPJ do contribuinte");
        return false;
    }
    return true;
}

} // namespace

// Sessions and log entries are written in list order and read back in the same order. ultimaVenda
// is written only when temVenda is set, because deJson restores temVenda from whether that key is
// present.
QJsonObject EstadoDoEquipamento::paraJson() const
{
    QJsonArray sessoesJson;
    for (const SessaoRespondida &sessao : sessoes)
        sessoesJson.append(QJsonObject{{"numero", sessao.numero}, {"resposta", sessao.resposta}});
    QJsonObject json{
        {"formato", versaoDoFormato},
        {"familia", mfe ? "MFE" : "SAT"},
        {"numeroDeSerie", numeroDeSerie},
        {"ativacao", nomeDaAtivacao(ativacao)},
        {"salDoCodigo", QString::fromLatin1(codigo.sal().toBase64())},
        {"resumoDoCodigo", QString::fromLatin1(codigo.resumo().toBase64())},
        {"cnpjContribuinte", cnpjContribuinte},
        {"cUF", cUF},
        {"emissaoDoCertificado", textoDe(emissaoDoCertificado)},
        {"vencimentoDoCertificado", textoDe(vencimentoDoCertificado)},
        {"cnpjSoftwareHouse", cnpjSoftwareHouse},
        {"assinaturaAC", assinaturaAC},
        {"estadoDeOperacao", estadoDeOperacao},
        {"numeroDoUltimoCFe", numeroDoUltimoCFe},
        {"ultimoCFe", ultimoCFe},
        {"ultimaTransmissao", textoDe(ultimaTransmissao)},
        {"ultimaComunicacao", textoDe(ultimaComunicacao)},
        {"redes", QJsonArray::fromStringList(redes)},
        {"sessoes", sessoesJson},
        {"log", QJsonArray::fromStringList(log)},
    };
    if (temVenda)
        json.insert(QStringLiteral("ultimaVenda"), vendaParaJson(ultimaVenda));
    return json;
}

bool EstadoDoEquipamento::deJson(const QJsonObject &json, EstadoDoEquipamento *estado, QString *erro)
{
    Leitor leitor(json);
    EstadoDoEquipamento lido;
    if (leitor.inteiro(QStringLiteral("formato"), versaoDoFormato, versaoDoFormato) != versaoDoFormato)
        leitor.falha(QStringLiteral("formato"));
    const QString familia = leitor.texto(QStringLiteral("familia"));
    if (familia != QLatin1String("SAT") && familia != QLatin1String("MFE"))
        leitor.falha(QStringLiteral("familia"));
    // mfe is taken from the text even when familia is invalid, but in that case the reader has
    // failed and the value is discarded.
    lido.mfe = familia == QLatin1String("MFE");
    lido.numeroDeSerie = leitor.texto(QStringLiteral("numeroDeSerie"));
    lido.ativacao = ativacaoDeJson(leitor);
    lido.codigo = CodigoDeAtivacao(leitor.base64(QStringLiteral("salDoCodigo")),
                                   leitor.base64(QStringLiteral("resumoDoCodigo")));
    lido.cnpjContribuinte = leitor.texto(QStringLiteral("cnpjContribuinte"));
    lido.cUF = int(leitor.inteiro(QStringLiteral("cUF"), 0, 99));
    lido.emissaoDoCertificado = leitor.data(QStringLiteral("emissaoDoCertificado"));
    lido.vencimentoDoCertificado = leitor.data(QStringLiteral("vencimentoDoCertificado"));
    lido.cnpjSoftwareHouse = leitor.texto(QStringLiteral("cnpjSoftwareHouse"));
    lido.assinaturaAC = leitor.texto(QStringLiteral("assinaturaAC"));
    // The operating state must be within 0 to 4, and the CF-e number within 0 to 999999.
    lido.estadoDeOperacao = int(leitor.inteiro(QStringLiteral("estadoDeOperacao"), 0, 4));
    lido.numeroDoUltimoCFe = int(leitor.inteiro(QStringLiteral("numeroDoUltimoCFe"), 0, 999999));
    lido.ultimoCFe = leitor.texto(QStringLiteral("ultimoCFe"));
    lido.ultimaTransmissao = leitor.instante(QStringLiteral("ultimaTransmissao"));
    lido.ultimaComunicacao = leitor.instante(QStringLiteral("ultimaComunicacao"));
    lido.temVenda = json.contains(QStringLiteral("ultimaVenda"));
    if (lido.temVenda)
        lido.ultimaVenda = vendaDeJson(leitor);
    lido.redes = leitor.textos(QStringLiteral("redes"));
    lido.sessoes = sessoesDeJson(leitor);
    lido.log = leitor.textos(QStringLiteral("log"));
    // erro must not be null, because both failure paths write to it. On any failure *estado is
    // left unchanged, so a bad file never replaces a partly read state.
    if (!leitor.ok()) {
        *erro = leitor.erro();
        return false;
    }
    if (!coerente(lido, erro))
        return false;
    *estado = lido;
    return true;
}
