/*
 * Checks a CFe or CFeCanc XML document in one streaming pass against the RegrasDoCFe table and
 * returns a list of Achado findings. Leitura reacts to start and end elements. abre builds the
 * rule path and the user-facing path with item indices, checks order, repeats and attributes, and
 * then either checks a leaf's text or pushes a Quadro for a group. fecha pops that Quadro and
 * checks minimum counts, choices and group rules. Child counts and leaf texts sit in the parent's
 * Quadro, and the emitter CNPJ and the presence of emit/IM carry over between elements, so some
 * checks depend on what came earlier in document order.
 */
#include "ConferenciaDoCFe.h"

#include "DigitoVerificador.h"
#include "RegrasDoCFe.h"
#include "RejeicoesDoEquipamento.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>
#include <QXmlStreamReader>

namespace {

// Code used for structural findings that have no code of their own in the rule table.
const QString esquema = QStringLiteral("1999");

// The pattern is wrapped as ^(?:…)$, so the whole value must match. The cache is keyed by the
// pointer, not by the text.
bool casa(const char *expressao, const QString &texto)
{
    // As expressões são poucas e fixas: compiladas uma vez cada, por thread (o emulador e os
    // programas podem conferir em mais de uma).
    thread_local QHash<const char *, QRegularExpression> compiladas;
    auto encontrada = compiladas.find(expressao);
    if (encontrada == compiladas.end())
        encontrada = compiladas.insert(expressao, QRegularExpression(QStringLiteral("^(?:%1)$").arg(QLatin1String(expressao))));
    return encontrada->match(texto).hasMatch();
}

bool todosIguais(const QString &algarismos)
{
    // Counts the first character, so "11111111111111" gives 14 == 14. It reads at(0), and callers
    // reach it only after a digit check has fixed a non-zero length.
    return algarismos.count(algarismos.at(0)) == algarismos.size();
}

QString nomeDe(const RegraDoCFe *regra)
{
    const QString caminho = QLatin1String(regra->caminho);
    // Gives the last path segment, so "a/b/@x" yields "@x". A path without "/" comes back whole,
    // because lastIndexOf returns -1.
    return caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
}

// Estados e meses que uma chave de acesso pode ter: a UF do IBGE e o AAMM desde 11/2012.
bool chaveDeAcessoPlausivel(const QString &chave)
{
    static const QStringList ufs = QStringLiteral("11 12 13 14 15 16 17 21 22 23 24 25 26 27 28 29 31 32 33 35 41 42 "
                                                  "43 50 51 52 53").split(QLatin1Char(' '));
    if (!DigitoVerificador::chaveDeAcessoConfere(chave))
        return false;
    // Drops the "CFe" prefix. In the remaining digits, positions 0–1 hold the state code, 2–5 the
    // year and month, and 6–19 the CNPJ.
    const QString algarismos = chave.mid(3);
    const int aamm = algarismos.mid(2, 4).toInt();
    // For example, aamm 1301 gives month 1, and 1213 gives month 13, which is rejected.
    const int mes = aamm % 100;
    return ufs.contains(algarismos.left(2)) && mes >= 1 && mes <= 12 && aamm >= 1211
           && DigitoVerificador::cnpjConfere(algarismos.mid(6, 14));
}

// Reads one document. The stream reader advances as le runs, and findings accumulate in m_achados.
class Leitura
{
public:
    explicit Leitura(const QByteArray &xml) : m_leitor(xml) {}
    QList<Achado> le();

private:
    // One open group element. Leaves are never pushed.
    struct Quadro
    {
        QString caminho;     // na tabela, sem índices
        QString exibido;     // para o usuário, com o número do item
        // Highest table position seen among this group's children so far, used by the order check.
        // It is -1 before any child.
        int ultimaPosicao = -1;
        // Occurrences of each child name. abre raises it, and fecha and the NumeroDoItem check
        // read it.
        QHash<QString, int> contagem;
        // Text of each leaf child by name. A repeated name keeps the last text.
        QHash<QString, QString> textos;
    };

    void abre();
    void fecha();
    void confereAtributos(const QString &caminho, const QString &exibido);
    void confereValor(const RegraDoCFe *regra, const QString &valor, const QString &exibido);
    bool confereConteudo(const RegraDoCFe *regra, const QString &valor);
    void confereGrupo(const RegraDoCFe *regra, const Quadro &quadro);
    void acha(const QString &codigo, const QString &elemento, const QString &texto, bool nota = false);
    void achaPelaTabela(const QString &codigo, const QString &elemento, const QString &valor);

    QXmlStreamReader m_leitor;
    QVector<Quadro> m_pilha;
    QList<Achado> m_achados;
    // Set when the emitter CNPJ is checked, so that a consumer CNPJ read later can be compared
    // with it.
    QString m_cnpjDoEmitente;
    // Set when emit closes, from whether emit had an IM child. Rules that require a municipal
    // registration read it.
    bool m_inscricaoMunicipal = false;
};

QList<Achado> Leitura::le()
{
    // QXmlStreamReader reports atEnd after an error too, so an error raised in abre ends this
    // loop.
    while (!m_leitor.atEnd()) {
        switch (m_leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            abre();
            break;
        case QXmlStreamReader::EndElement:
            fecha();
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // DTDs and entities stop the read at once, with only this finding added.
            acha(esquema, QString(), QStringLiteral("o documento traz DTD ou entidades, que o equipamento não aceita"));
            return m_achados;
        default:
            break;
        }
    }
    if (m_leitor.hasError())
        acha(esquema, QString(), QStringLiteral("XML mal formado: %1").arg(m_leitor.errorString()));
    return m_achados;
}

void Leitura::abre()
{
    const QString nome = m_leitor.name().toString();
    if (m_pilha.isEmpty() && nome != QLatin1String("CFe") && nome != QLatin1String("CFeCanc")) {
        acha(esquema, nome, QStringLiteral("a raiz é %1; uma venda começa em CFe e um cancelamento em CFeCanc").arg(nome));
        // The raised error ends le's loop, which then adds a second, "malformed XML" finding for
        // the same document.
        m_leitor.raiseError(QStringLiteral("raiz desconhecida"));
        m_achados.last().linha = static_cast<int>(m_leitor.lineNumber());
        return;
    }
    // Points into m_pilha. It stays valid because nothing is appended until the end of abre.
    Quadro *pai = m_pilha.isEmpty() ? nullptr : &m_pilha.last();
    const QString caminho = pai ? pai->caminho + QLatin1Char('/') + nome : nome;
    const RegraDoCFe *regra = RegrasDoCFe::regra(caminho);
    int ocorrencia = 1;
    QString exibido;
    if (pai) {
        // Counted before the rule is checked, so the third det gets 3 and is shown as det[3].
        ocorrencia = ++pai->contagem[nome];
        // A raiz e o infCFe não aparecem no caminho mostrado: "dest/CNPJ", "det[2]/prod/cEAN".
        exibido = m_pilha.size() <= 1 ? nome : (pai->exibido.isEmpty() ? QString() : pai->exibido + QLatin1Char('/')) + nome;
        if (regra && regra->maximo > 1)
            exibido += QStringLiteral("[%1]").arg(ocorrencia);
    }
    if (!regra) {
        acha(esquema, exibido,
             RegrasDoCFe::preenchidoPeloEquipamento(caminho)
                 ? QStringLiteral("%1 é preenchido pelo equipamento e não vai no arquivo").arg(nome)
                 : QStringLiteral("%1 não existe neste lugar do leiaute").arg(nome));
        // The whole subtree of an unknown element is skipped. None of its children are checked or
        // counted, and fecha never runs for it.
        m_leitor.skipCurrentElement();
        return;
    }
    if (pai) {
        const int posicao = RegrasDoCFe::posicao(regra);
        // Comparing with the maximum so far means each element is measured against the furthest
        // point reached. Positions 1, 3, 2 therefore flag the 2 once.
        if (posicao < pai->ultimaPosicao)
            acha(esquema, exibido, QStringLiteral("%1 fora da ordem do leiaute").arg(nome));
        pai->ultimaPosicao = qMax(pai->ultimaPosicao, posicao);
        // Tests maximum+1 rather than "greater than", so an excess is reported once, not for every
        // further repeat.
        if (ocorrencia == regra->maximo + 1)
            acha(esquema, exibido, QStringLiteral("%1 aparece mais de %2 vez(es)").arg(nome).arg(regra->maximo));
    }
    // infCFe under the root shows as an empty path. Its attributes are then labelled "infCFe", and
    // its children carry no prefix.
    if (m_pilha.size() == 1 && exibido == QLatin1String("infCFe"))
        exibido = QString();
    confereAtributos(caminho, !pai ? nome : exibido.isEmpty() ? QStringLiteral("infCFe") : exibido);
    // Uses whatever emit set when it closed. If emit has not closed yet, the flag is still false.
    if (regra->conferencia == RegraDoCFe::ExigeInscricaoMunicipal && !m_inscricaoMunicipal)
        acha(QLatin1String(regra->codigo), QStringLiteral("emit/IM"), RejeicoesDoEquipamento::significado(QLatin1String(regra->codigo)));
    // A rule with a format marks a leaf. Its text is read here, child elements are skipped, and
    // the end tag is consumed, so nothing is pushed and fecha never runs for it.
    if (regra->formato) {
        const QString valor = m_leitor.readElementText(QXmlStreamReader::SkipChildElements);
        // Stored in the parent so that confereGrupo and the emit/IM check can see it.
        if (pai)
            pai->textos.insert(nome, valor);
        confereValor(regra, valor, exibido);
        return;
    }
    m_pilha.append(Quadro{caminho, exibido, -1, {}, {}});
}

void Leitura::confereAtributos(const QString &caminho, const QString &exibido)
{
    const QXmlStreamAttributes atributos = m_leitor.attributes();
    for (const QXmlStreamAttribute &atributo : atributos) {
        const QString nome = atributo.name().toString();
        const QString doAtributo = caminho + QStringLiteral("/@") + nome;
        const QString mostrado = exibido + QStringLiteral("/@") + nome;
        if (const RegraDoCFe *regra = RegrasDoCFe::regra(doAtributo))
            confereValor(regra, atributo.value().toString(), mostrado);
        else if (!atributo.isDefault() && !nome.startsWith(QLatin1String("xmlns")) && atributo.prefix().isEmpty())
            acha(esquema, mostrado, RegrasDoCFe::preenchidoPeloEquipamento(doAtributo)
                                        ? QStringLiteral("o atributo %1 é preenchido pelo equipamento").arg(nome)
                                        : QStringLiteral("o atributo %1 não existe neste elemento").arg(nome));
    }
    // Required attributes appear among the element's children in the table, with names starting
    // with "@". Absent ones are reported here.
    for (const RegraDoCFe *regra : RegrasDoCFe::filhos(caminho)) {
        const QString nome = nomeDe(regra);
        if (nome.startsWith(QLatin1Char('@')) && regra->minimo > 0 && !atributos.hasAttribute(nome.mid(1)))
            acha(regra->codigoDoFormato ? QLatin1String(regra->codigoDoFormato) : esquema, exibido + QLatin1Char('/') + nome,
                 QStringLiteral("falta o atributo %1").arg(nome.mid(1)));
    }
}

void Leitura::confereValor(const RegraDoCFe *regra, const QString &valor, const QString &exibido)
{
    const QString codigo = regra->codigo ? QLatin1String(regra->codigo) : QString();
    // Checks run in stages and stop at the first that fails: a note-only rule, then the format,
    // then the allowed values, then the content rules.
    if (regra->conferencia == RegraDoCFe::SoNota) {
        acha(codigo, exibido,
             QStringLiteral("o cancelamento vai com dest vazio; um documento do consumidor diferente do da venda é recusado"),
             true);
        return;
    }
    if (!casa(regra->formato, valor)) {
        const QString codigoDoFormato = regra->codigoDoFormato ? QLatin1String(regra->codigoDoFormato) : esquema;
        acha(codigoDoFormato, exibido, QStringLiteral("valor fora do formato: \"%1\"").arg(valor.left(60)));
        return;
    }
    if (regra->valores && !casa(regra->valores, valor)) {
        // A value outside the allowed set that matches the doubtful-value pattern gets only a
        // note, not a finding.
        if (regra->emDuvida && casa(regra->emDuvida, valor))
            acha(codigo, exibido,
                 QStringLiteral("\"%1\" não é aceito em todas as versões; o equipamento decide").arg(valor), true);
        else
            achaPelaTabela(codigo, exibido, valor);
        return;
    }
    if (!confereConteudo(regra, valor))
        achaPelaTabela(codigo, exibido, valor);
}

bool Leitura::confereConteudo(const RegraDoCFe *regra, const QString &valor)
{
    switch (regra->conferencia) {
    case RegraDoCFe::NaoBranco:
        return !valor.trimmed().isEmpty();
    case RegraDoCFe::NaoNegativo:
        // A leading minus passes only when the number is zero: "-0.00" passes and "-1" fails.
        return !valor.startsWith(QLatin1Char('-')) || valor.toDouble() == 0;
    case RegraDoCFe::Positivo:
        return valor.toDouble() > 0;
    case RegraDoCFe::NaoZero:
        return valor.toLongLong() != 0;
    case RegraDoCFe::CnpjDoEmitente:
        // Recorded before the check, so even an invalid emitter CNPJ is the one the consumer's
        // CNPJ is compared with.
        m_cnpjDoEmitente = valor;
        return DigitoVerificador::cnpjConfere(valor) && !todosIguais(valor);
    case RegraDoCFe::Cnpj:
        return DigitoVerificador::cnpjConfere(valor) && !todosIguais(valor);
    case RegraDoCFe::CnpjDoConsumidor:
        return DigitoVerificador::cnpjConfere(valor) && !todosIguais(valor) && valor != m_cnpjDoEmitente;
    case RegraDoCFe::Cpf:
        return DigitoVerificador::cpfConfere(valor) && !todosIguais(valor);
    case RegraDoCFe::Gtin:
        return DigitoVerificador::gtinConfere(valor);
    case RegraDoCFe::NumeroDoItem:
        // Compares with the det count in the top frame. When this runs for an attribute of det,
        // det has not been pushed yet and its parent has already counted it, so the third det must
        // carry "3".
        return valor == QString::number(m_pilha.isEmpty() ? 0 : m_pilha.last().contagem.value(QStringLiteral("det")));
    case RegraDoCFe::AliquotaDoIssqn:
        // Inclusive range: "2.00" and "5.00" pass, while "1.99" and "5.01" fail.
        return valor.toDouble() >= 2.0 && valor.toDouble() <= 5.0;
    case RegraDoCFe::ChaveDeAcesso:
        return chaveDeAcessoPlausivel(valor);
    default:
        return true;
    }
}

void Leitura::fecha()
{
    if (m_pilha.isEmpty())
        return;
    const Quadro quadro = m_pilha.takeLast();
    const RegraDoCFe *regra = RegrasDoCFe::regra(quadro.caminho);
    // Recomputed each time emit closes.
    if (quadro.caminho == QLatin1String("CFe/infCFe/emit"))
        m_inscricaoMunicipal = quadro.textos.contains(QStringLiteral("IM"));
    QStringList alternativas;
    int escolhidas = 0;
    bool escolhaObrigatoria = false;
    // Entre grupos (ICMS00 ou ICMS40…) é o esquema que recusa; entre valores (CNPJ ou CPF,
    // desconto ou acréscimo) nenhuma fonte dá o código.
    bool escolhaDeValores = false;
    for (const RegraDoCFe *filho : RegrasDoCFe::filhos(quadro.caminho)) {
        const QString nome = nomeDe(filho);
        if (nome.startsWith(QLatin1Char('@')))
            continue;
        const int vezes = quadro.contagem.value(nome);
        // All choice children of one group are pooled into a single choice, whatever their names.
        if (filho->escolha) {
            alternativas << nome;
            escolhidas += vezes > 0 ? 1 : 0;
            escolhaObrigatoria = escolhaObrigatoria || filho->minimo > 0;
            escolhaDeValores = escolhaDeValores || filho->formato;
        } else if (vezes < filho->minimo) {
            acha(filho->codigoDoFormato ? QLatin1String(filho->codigoDoFormato) : esquema,
                 (quadro.exibido.isEmpty() ? QString() : quadro.exibido + QLatin1Char('/')) + nome,
                 vezes == 0 ? QStringLiteral("falta %1").arg(nome)
                            : QStringLiteral("%1 aparece menos de %2 vezes").arg(nome).arg(filho->minimo));
        }
    }
    const QString grupo = quadro.exibido.isEmpty() ? QStringLiteral("infCFe") : quadro.exibido;
    // For a choice between values, the code is left empty. A missing choice is reported only if
    // some alternative has a minimum.
    if (escolhidas > 1)
        acha(escolhaDeValores ? QString() : esquema, grupo,
             QStringLiteral("só pode haver um de %1").arg(alternativas.join(QStringLiteral(", "))));
    else if (escolhidas == 0 && escolhaObrigatoria)
        acha(esquema, grupo, QStringLiteral("falta um de %1").arg(alternativas.join(QStringLiteral(", "))));
    if (regra)
        confereGrupo(regra, quadro);
}

void Leitura::confereGrupo(const RegraDoCFe *regra, const Quadro &quadro)
{
    const auto tem = [&quadro](const char *nome) { return quadro.textos.contains(QLatin1String(nome)); };
    if (regra->conferencia == RegraDoCFe::ParDeBase) {
        const bool temAliquota = tem("pPIS") || tem("pCOFINS");
        const bool porValor = tem("vBC") && temAliquota;
        const bool porQuantidade = tem("qBCProd") && tem("vAliqProd");
        // Exactly one complete pair must be present. vBC with pPIS gives partes 2 and passes. vBC
        // alone gives 1, and all four give 4, so both of those fail. pPIS and pCOFINS together
        // count as one part.
        const int partes = (tem("vBC") ? 1 : 0) + (temAliquota ? 1 : 0) + (tem("qBCProd") ? 1 : 0) + (tem("vAliqProd") ? 1 : 0);
        if (!((porValor || porQuantidade) && partes == 2))
            acha(QString(), quadro.exibido,
                 QStringLiteral("leva vBC com a alíquota ou qBCProd com vAliqProd, um par completo e só um"));
    } else if (regra->conferencia == RegraDoCFe::CartaoComCredenciadora) {
        const QString meio = quadro.textos.value(QStringLiteral("cMP"));
        // Only cMP "03" or "04" requires cAdmC, and its absence is recorded as a note.
        if ((meio == QLatin1String("03") || meio == QLatin1String("04")) && !tem("cAdmC"))
            acha(QLatin1String(regra->codigo), quadro.exibido + QStringLiteral("/cAdmC"),
                 QStringLiteral("pagamento com cartão sem a credenciadora (cAdmC); há exceções que não conhecemos"), true);
    }
}

void Leitura::achaPelaTabela(const QString &codigo, const QString &elemento, const QString &valor)
{
    const QString significado = RejeicoesDoEquipamento::significado(codigo);
    // The equipment table's meaning for the code, followed by the value cut to 60 characters.
    acha(codigo, elemento, QStringLiteral("%1: \"%2\"").arg(significado, valor.left(60)));
}

void Leitura::acha(const QString &codigo, const QString &elemento, const QString &texto, bool nota)
{
    // Takes the reader's current line. For leaves, which are read before this is called, that is
    // the line where the element ends.
    m_achados << Achado{codigo, elemento, texto, nota, static_cast<int>(m_leitor.lineNumber())};
}

} // namespace

QString Achado::descricao() const
{
    // An empty elemento drops the location prefix. An empty codigo adds a phrase saying the
    // refusal code is unknown.
    const QString onde = elemento.isEmpty() ? QString() : elemento + QStringLiteral(": ");
    const QString codigoDoAchado =
        codigo.isEmpty() ? QStringLiteral(" (o código da recusa não é conhecido)") : QStringLiteral(" (rejeição %1)").arg(codigo);
    return (nota ? QStringLiteral("nota: ") : QString()) + onde + texto + codigoDoAchado;
}

QList<Achado> ConferenciaDoCFe::confere(const QByteArray &xml)
{
    // Oversized input gives this single finding without being parsed.
    if (xml.size() > RegrasDoCFe::tamanhoMaximo)
        return {Achado{QStringLiteral("06005"), QString(),
                       QStringLiteral("o documento passa de 1.500 KB, o maior que o equipamento aceita"), false, 0}};
    return Leitura(xml).le();
}

QList<Achado> ConferenciaDoCFe::recusas(const QList<Achado> &achados)
{
    // Keeps the findings in order and drops only the notes.
    QList<Achado> semNotas;
    for (const Achado &achado : achados)
        if (!achado.nota)
            semNotas << achado;
    return semNotas;
}
