/*
 * Validates an emitted CF-e, sale or cancellation, and parses it into a CFeDoExtrato. le checks
 * the raw size and encoding, unwraps base64 when needed, checks size, encoding and structure again
 * on the XML, and parses it with QDomDocument. It then fills the fields both kinds share and hands
 * off to leVenda or leCancelamento. Each failure returns false with a message in erro, while a
 * missing optional element just leaves an empty string. For a cancellation, leVendaCancelada and
 * procuraVendaAoLado bring in the sale's own identification, which holds the signature its QR code
 * needs.
 */
#include "LeitorDeCFe.h"

#include "Codificacao.h"
#include "DigitoVerificador.h"
#include "EstruturaXml.h"
#include "TextoDoExtrato.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

const QString prefixoDaChave = QStringLiteral("CFe");
// A assinatura oficial de testes dos aplicativos comerciais: com ela, o cupom é de teste.
const QString assinaturaDeTeste = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
// O arquivo pode trazer o CF-e em base64, com quebras de linha.
constexpr int tamanhoMaximoDoArquivo = 2 * LeitorDeCFe::tamanhoMaximoDoXml;

// Texto de um descendente pelo caminho ("ide/nCFe"), numa linha só: quebras e tabulações do XML
// viram espaço, e acentos compostos ficam num caractere só (a largura das colunas conta caracteres).
QString texto(const QDomElement &pai, const QString &caminho)
{
    // Each step takes the first child with that name; once one is missing the element is null and
    // stays null, so a missing path gives an empty string rather than an error.
    QDomElement elemento = pai;
    const QStringList partes = caminho.split(QLatin1Char('/'));
    for (const QString &parte : partes)
        elemento = elemento.firstChildElement(parte);
    return TextoDoExtrato::semTipografia(elemento.text().normalized(QString::NormalizationForm_C).simplified());
}

// Always returns false, so a caller can write return falta(...) to set the message and fail in one
// step.
bool falta(QString *erro, const QString &campo)
{
    *erro = QStringLiteral("Campo obrigatório ausente: %1").arg(campo);
    return false;
}

// "CFe" + 44 algarismos com o dígito verificador certo; devolve os 44 algarismos.
bool leChave(const QString &valor, const QString &campo, QString *chave, QString *erro)
{
    // An empty value is reported as a missing field, not as a malformed key.
    if (valor.isEmpty())
        return falta(erro, campo);
    // The "CFe" prefix is optional: "CFe" plus 44 digits and the 44 digits alone both reach the
    // checks below.
    const QString algarismos = valor.startsWith(prefixoDaChave) ? valor.mid(prefixoDaChave.size()) : valor;
    if (!DigitoVerificador::soAlgarismos(algarismos, 44)) {
        *erro = QStringLiteral("Chave de acesso inválida em %1: \"%2\" (esperado CFe seguido de 44 algarismos)")
                    .arg(campo, valor);
        return false;
    }
    // The modulo-11 digit of the first 43 digits must equal the 44th; on a mismatch the message
    // shows the digit found and the one expected.
    const int esperado = digitoModulo11(algarismos.left(43));
    if (algarismos.at(43).digitValue() != esperado) {
        *erro = QStringLiteral("Dígito verificador da chave de acesso não confere em %1: %2 (o certo seria %3)")
                    .arg(campo, algarismos.right(1))
                    .arg(esperado);
        return false;
    }
    *chave = algarismos;
    return true;
}

// Número de série do equipamento como a chave o traz (depois de UF, AAMM, CNPJ e modelo).
QString serieDaChave(const QString &chave)
{
    // Index 22 skips the 2 + 4 + 14 + 2 digits of UF, AAMM, CNPJ and model, so the next 9 digits
    // are the serial.
    return chave.mid(22, 9);
}

// Both fields are read into id before any check, so on failure id still holds what was found; only
// the digit counts, 8 and 6, are checked, not whether the values name a real day or time.
bool leDataEHora(const QDomElement &pai, const QString &prefixo, CFeDoExtrato::Identificacao *id, QString *erro)
{
    id->data = texto(pai, QStringLiteral("dEmi"));
    id->hora = texto(pai, QStringLiteral("hEmi"));
    if (id->data.isEmpty())
        return falta(erro, prefixo + QStringLiteral("dEmi"));
    if (id->hora.isEmpty())
        return falta(erro, prefixo + QStringLiteral("hEmi"));
    if (!DigitoVerificador::soAlgarismos(id->data, 8) || !DigitoVerificador::soAlgarismos(id->hora, 6)) {
        *erro = QStringLiteral("Data ou hora de emissão fora do formato em %1dEmi/hEmi: \"%2\" \"%3\"")
                    .arg(prefixo, id->data, id->hora);
        return false;
    }
    return true;
}

// Short-circuits: a non-empty value returns true and leaves erro untouched.
bool exige(const QString &valor, const QString &campo, QString *erro)
{
    return !valor.isEmpty() || falta(erro, campo);
}

// The limit is shown in KB: 1500 * 1024 / 1024 gives 1500.
bool grandeDemais(QString *erro)
{
    *erro = QStringLiteral("O CF-e passa de %1 KB, o limite do equipamento").arg(LeitorDeCFe::tamanhoMaximoDoXml / 1024);
    return false;
}

// O CF-e é sempre UTF-8: um UTF-16 (com ou sem BOM) ou outra codificação declarada é recusado
// por isso, e não como "não é XML".
bool emUtf8(const QByteArray &conteudo, QString *erro)
{
    // UTF-16 text of ASCII characters has a zero byte in every pair, so any NUL byte is taken as
    // UTF-16 even without a byte order mark.
    if (conteudo.startsWith("\xff\xfe") || conteudo.startsWith("\xfe\xff") || conteudo.contains('\0')) {
        *erro = QStringLiteral("O arquivo não está em UTF-8 (parece UTF-16)");
        return false;
    }
    // The decoded text is thrown away; the converter is used only to count invalid sequences, and
    // a single one fails the file.
    QTextCodec::ConverterState estado;
    QTextCodec::codecForName("UTF-8")->toUnicode(conteudo.constData(), conteudo.size(), &estado);
    if (estado.invalidChars > 0) {
        *erro = QStringLiteral("O arquivo não está em UTF-8");
        return false;
    }
    // Only a declaration at the very start, within the first 200 bytes, is read, and with none
    // UTF-8 is assumed; "utf-8" passes because the compare ignores case, while "ISO-8859-1" fails.
    static const QRegularExpression declarada(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)"));
    const QString codificacao = declarada.match(QString::fromUtf8(conteudo.left(200))).captured(1);
    if (!codificacao.isEmpty() && codificacao.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        *erro = QStringLiteral("O arquivo não está em UTF-8 (declara %1)").arg(codificacao);
        return false;
    }
    return true;
}

// Antes de montar a árvore: nada de DTD, aninhamento nem itens além do que um CF-e tem.
bool estruturaAceita(const QByteArray &xml, QString *erro)
{
    // The bytes are scanned before QDomDocument builds a tree, with the nesting limit of 32 and at
    // most 500 elements named det; each problem maps to its own message, and only Nenhum passes.
    QString detalhe;
    switch (EstruturaXml::confere(xml, LeitorDeCFe::profundidadeMaxima, QStringLiteral("det"),
                                  LeitorDeCFe::maximoDeItens, &detalhe)) {
    case EstruturaXml::Problema::Nenhum:
        return true;
    case EstruturaXml::Problema::MalFormado:
        *erro = QStringLiteral("XML mal formado (%1)").arg(detalhe);
        break;
    case EstruturaXml::Problema::ComDtd:
        *erro = QStringLiteral("O XML traz DTD ou entidade, que nenhum CF-e tem");
        break;
    case EstruturaXml::Problema::FundoDemais:
        *erro = QStringLiteral("O XML aninha elementos além de %1 níveis, o que nenhum CF-e faz")
                    .arg(LeitorDeCFe::profundidadeMaxima);
        break;
    case EstruturaXml::Problema::ElementosDemais:
        *erro = QStringLiteral("O CF-e passa de %1 itens, o limite do equipamento").arg(LeitorDeCFe::maximoDeItens);
        break;
    }
    return false;
}

// Returns the bytes to parse, or an empty array when neither form is found, which le reports as
// "not XML".
QByteArray conteudoXml(const QByteArray &conteudo)
{
    const QByteArray aparado = conteudo.trimmed();
    // The original, untrimmed bytes are returned when the trimmed text starts with '<' or with a
    // UTF-8 byte order mark.
    if (aparado.startsWith('<') || aparado.startsWith("\xef\xbb\xbf"))
        return conteudo;
    // O campo da resposta do equipamento traz o XML em base64.
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/=\\s]+$"));
    // Only base64 letters, digits, '+', '/', '=' and whitespace are allowed; simplified turns line
    // breaks into single spaces, which are then removed before decoding.
    if (!aparado.isEmpty() && base64.match(QString::fromLatin1(aparado)).hasMatch()) {
        const QByteArray decodificado = codificacao::Codificacao::decodificaBase64(aparado.simplified().replace(' ', ""));
        // The decoded bytes count only if they start with '<' after trimming; otherwise the
        // content falls through to the empty result.
        if (decodificado.trimmed().startsWith('<'))
            return decodificado;
    }
    return QByteArray();
}

} // namespace

bool LeitorDeCFe::le(const QByteArray &conteudo, CFeDoExtrato *cfe, QString *erro)
{
    // The raw limit is 3,072,000 bytes, twice the XML limit, to leave room for base64. A
    // 2,400,000-byte base64 file passes here but decodes to about 1,800,000 bytes and is refused
    // at the XML limit of 1,536,000 below.
    if (conteudo.size() > tamanhoMaximoDoArquivo)
        return grandeDemais(erro);
    if (!emUtf8(conteudo, erro))
        return false;
    // An empty result means either an empty file or something that is neither XML nor base64 XML,
    // and the trimmed raw content decides which message is given.
    const QByteArray xml = conteudoXml(conteudo);
    if (xml.isEmpty()) {
        *erro = conteudo.trimmed().isEmpty() ? QStringLiteral("Arquivo vazio: não há CF-e para mostrar")
                                             : QStringLiteral("O conteúdo não é XML (nem XML em base64)");
        return false;
    }
    if (xml.size() > tamanhoMaximoDoXml)
        return grandeDemais(erro);
    // O base64 decodificado pode trazer outra codificação: conferido de novo.
    if (!emUtf8(xml, erro) || !estruturaAceita(xml, erro))
        return false;
    QDomDocument documento;
    QString mensagem;
    int linha = 0, coluna = 0;
    // On a parse error, setContent reports the line and column, and both go into the message.
    if (!documento.setContent(xml, &mensagem, &linha, &coluna)) {
        *erro = QStringLiteral("XML mal formado (linha %1, coluna %2: %3)").arg(linha).arg(coluna).arg(mensagem);
        return false;
    }
    const QDomElement raiz = documento.documentElement();
    const QDomElement infCFe = raiz.firstChildElement(QStringLiteral("infCFe"));
    *cfe = CFeDoExtrato();
    // Only the root name decides the kind: CFe is a sale, CFeCanc a cancellation, and anything
    // else is refused.
    if (raiz.tagName() == QLatin1String("CFe"))
        cfe->tipo = CFeDoExtrato::Tipo::Venda;
    else if (raiz.tagName() == QLatin1String("CFeCanc"))
        cfe->tipo = CFeDoExtrato::Tipo::Cancelamento;
    else {
        *erro = QStringLiteral("O XML não é um CF-e: a raiz é <%1>, e não <CFe> ou <CFeCanc>").arg(raiz.tagName());
        return false;
    }
    // infCFe is checked only after the root is known, so the message names the actual root, for
    // example CFeCanc/infCFe.
    if (infCFe.isNull())
        return falta(erro, raiz.tagName() + QStringLiteral("/infCFe"));

    const QDomElement ide = infCFe.firstChildElement(QStringLiteral("ide"));
    cfe->numero = texto(ide, QStringLiteral("nCFe"));
    // O documento de cancelamento não traz tpAmb: nele, só a assinatura diz que é teste.
    cfe->condicaoDeTeste = texto(ide, QStringLiteral("tpAmb")) == QLatin1String("2")
                           || texto(ide, QStringLiteral("signAC")) == assinaturaDeTeste;
    // The total, emitter, consumer and observations are optional at this point; a missing element
    // just leaves its fields empty.
    cfe->total = texto(infCFe, QStringLiteral("total/vCFe"));
    leEmitente(infCFe.firstChildElement(QStringLiteral("emit")), &cfe->emitente);
    leConsumidor(infCFe.firstChildElement(QStringLiteral("dest")), cfe);
    leObservacoes(infCFe, cfe);
    const QString assinatura = texto(ide, QStringLiteral("assinaturaQRCODE"));
    // Sem chave e sem assinatura é o pedido que o aplicativo envia, não o CF-e que o equipamento devolve.
    if (infCFe.attribute(QStringLiteral("Id")).isEmpty() && assinatura.isEmpty()) {
        *erro = QStringLiteral("O XML é um pedido de %1 (o que se envia ao equipamento), não um CF-e emitido: o extrato "
                               "é do CF-e que o equipamento devolve, com chave e assinatura")
                    .arg(cfe->tipo == CFeDoExtrato::Tipo::Venda ? QStringLiteral("venda") : QStringLiteral("cancelamento"));
        return false;
    }

    // The checks run in this order, so the first missing field is the one reported.
    if (!exige(cfe->numero, QStringLiteral("infCFe/ide/nCFe"), erro)
        || !exige(cfe->total, QStringLiteral("infCFe/total/vCFe"), erro)
        || !exige(assinatura, QStringLiteral("infCFe/ide/assinaturaQRCODE"), erro))
        return false;
    // The signature, total and consumer document go to the identification of the document itself:
    // documento for a sale, cancelamento for a cancellation. A cancellation's documento gets its
    // total and consumer in leCancelamento, and its signature only through leVendaCancelada.
    CFeDoExtrato::Identificacao &proprio =
        cfe->tipo == CFeDoExtrato::Tipo::Venda ? cfe->documento : cfe->cancelamento;
    proprio.assinaturaQrCode = assinatura;
    proprio.total = cfe->total;
    proprio.documentoDoConsumidor = cfe->documentoDoConsumidor;
    // The kind-specific parsing runs last, so keys, dates and items are checked only after the
    // shared fields pass.
    return cfe->tipo == CFeDoExtrato::Tipo::Venda ? leVenda(infCFe, cfe, erro) : leCancelamento(infCFe, cfe, erro);
}

bool LeitorDeCFe::leVenda(const QDomElement &infCFe, CFeDoExtrato *cfe, QString *erro)
{
    const QDomElement ide = infCFe.firstChildElement(QStringLiteral("ide"));
    CFeDoExtrato::Identificacao &venda = cfe->documento;
    // A bad key fails before the date and time are read.
    if (!leChave(infCFe.attribute(QStringLiteral("Id")), QStringLiteral("infCFe/@Id"), &venda.chave, erro)
        || !leDataEHora(ide, QStringLiteral("infCFe/ide/"), &venda, erro))
        return false;
    venda.numeroDeSerie = texto(ide, QStringLiteral("nserieSAT"));
    // Without nserieSAT, the serial is taken from positions 22 to 30 of the key.
    if (venda.numeroDeSerie.isEmpty())
        venda.numeroDeSerie = serieDaChave(venda.chave);

    leItens(infCFe, cfe);
    const QDomElement total = infCFe.firstChildElement(QStringLiteral("total"));
    cfe->totalBruto = texto(total, QStringLiteral("ICMSTot/vProd"));
    cfe->descontosNosItens = texto(total, QStringLiteral("ICMSTot/vDesc"));
    cfe->acrescimosNosItens = texto(total, QStringLiteral("ICMSTot/vOutro"));
    cfe->descontoNoSubtotal = texto(total, QStringLiteral("DescAcrEntr/vDescSubtot"));
    cfe->acrescimoNoSubtotal = texto(total, QStringLiteral("DescAcrEntr/vAcresSubtot"));
    cfe->tributosAproximados = texto(total, QStringLiteral("vCFeLei12741"));
    const QDomElement pgto = infCFe.firstChildElement(QStringLiteral("pgto"));
    // Payments keep the order of the document; cMP or vMP is empty when absent.
    for (QDomElement mp = pgto.firstChildElement(QStringLiteral("MP")); !mp.isNull();
         mp = mp.nextSiblingElement(QStringLiteral("MP")))
        cfe->pagamentos << CFeDoExtrato::Pagamento{texto(mp, QStringLiteral("cMP")), texto(mp, QStringLiteral("vMP"))};
    cfe->troco = texto(pgto, QStringLiteral("vTroco"));
    return true;
}

// O documento de cancelamento traz a data e a hora da venda em infCFe, e as suas em ide.
bool LeitorDeCFe::leCancelamento(const QDomElement &infCFe, CFeDoExtrato *cfe, QString *erro)
{
    const QDomElement ide = infCFe.firstChildElement(QStringLiteral("ide"));
    CFeDoExtrato::Identificacao &venda = cfe->documento;
    CFeDoExtrato::Identificacao &cancelamento = cfe->cancelamento;
    // Four checks run in order and the first failure stops the read: cancellation key, sale key,
    // sale date and time, cancellation date and time.
    if (!leChave(infCFe.attribute(QStringLiteral("Id")), QStringLiteral("infCFe/@Id"), &cancelamento.chave, erro)
        || !leChave(infCFe.attribute(QStringLiteral("chCanc")), QStringLiteral("infCFe/@chCanc"), &venda.chave, erro)
        || !leDataEHora(infCFe, QStringLiteral("infCFe/"), &venda, erro)
        || !leDataEHora(ide, QStringLiteral("infCFe/ide/"), &cancelamento, erro))
        return false;
    // This document carries no serial for the sale, so the serial always comes from the sale's
    // key.
    venda.numeroDeSerie = serieDaChave(venda.chave);
    venda.total = cfe->total;
    venda.documentoDoConsumidor = cfe->documentoDoConsumidor;
    // Placeholder reason for the missing sale QR code. leVendaCancelada replaces the whole
    // documento on success, and procuraVendaAoLado overwrites the reason on failure.
    venda.semQrCode = QStringLiteral("QR code da venda não impresso: falta o CF-e da venda, que traz a assinatura dele");
    cancelamento.numeroDeSerie = texto(ide, QStringLiteral("nserieSAT"));
    if (cancelamento.numeroDeSerie.isEmpty())
        cancelamento.numeroDeSerie = serieDaChave(cancelamento.chave);
    return true;
}

void LeitorDeCFe::leEmitente(const QDomElement &elementoEmit, CFeDoExtrato::Emitente *emitente)
{
    // Every field is optional here; an absent emit or enderEmit leaves all of its fields empty.
    emitente->fantasia = texto(elementoEmit, QStringLiteral("xFant"));
    emitente->nome = texto(elementoEmit, QStringLiteral("xNome"));
    const QDomElement endereco = elementoEmit.firstChildElement(QStringLiteral("enderEmit"));
    emitente->logradouro = texto(endereco, QStringLiteral("xLgr"));
    emitente->numero = texto(endereco, QStringLiteral("nro"));
    emitente->complemento = texto(endereco, QStringLiteral("xCpl"));
    emitente->bairro = texto(endereco, QStringLiteral("xBairro"));
    emitente->municipio = texto(endereco, QStringLiteral("xMun"));
    emitente->cep = texto(endereco, QStringLiteral("CEP"));
    emitente->cnpj = texto(elementoEmit, QStringLiteral("CNPJ"));
    emitente->ie = texto(elementoEmit, QStringLiteral("IE"));
    emitente->im = texto(elementoEmit, QStringLiteral("IM"));
}

void LeitorDeCFe::leConsumidor(const QDomElement &dest, CFeDoExtrato *cfe)
{
    // A CNPJ takes precedence over a CPF; with neither the document stays empty, and the QR code
    // content then carries an empty field.
    cfe->documentoDoConsumidor = texto(dest, QStringLiteral("CNPJ"));
    if (cfe->documentoDoConsumidor.isEmpty())
        cfe->documentoDoConsumidor = texto(dest, QStringLiteral("CPF"));
    cfe->nomeDoConsumidor = texto(dest, QStringLiteral("xNome"));
}

void LeitorDeCFe::leItens(const QDomElement &infCFe, CFeDoExtrato *cfe)
{
    for (QDomElement det = infCFe.firstChildElement(QStringLiteral("det")); !det.isNull();
         det = det.nextSiblingElement(QStringLiteral("det"))) {
        const QDomElement prod = det.firstChildElement(QStringLiteral("prod"));
        CFeDoExtrato::Item item;
        // nItem is taken as written with only its whitespace collapsed; it is not normalised like
        // the texts read through texto.
        item.numero = det.attribute(QStringLiteral("nItem")).simplified();
        item.codigo = texto(prod, QStringLiteral("cProd"));
        item.descricao = texto(prod, QStringLiteral("xProd"));
        item.quantidade = texto(prod, QStringLiteral("qCom"));
        item.unidade = texto(prod, QStringLiteral("uCom"));
        item.valorUnitario = texto(prod, QStringLiteral("vUnCom"));
        item.valorBruto = texto(prod, QStringLiteral("vProd"));
        item.desconto = texto(prod, QStringLiteral("vDesc"));
        item.acrescimo = texto(prod, QStringLiteral("vOutro"));
        item.tributos = texto(det, QStringLiteral("imposto/vItem12741"));
        cfe->itens << item;
    }
}

void LeitorDeCFe::leObservacoes(const QDomElement &infCFe, CFeDoExtrato *cfe)
{
    // When infAdic is absent its null element yields no obsFisco, so only those under infCFe
    // count; when both hold some, the infAdic ones come first.
    const QDomElement infAdic = infCFe.firstChildElement(QStringLiteral("infAdic"));
    cfe->informacoesComplementares = texto(infAdic, QStringLiteral("infCpl"));
    // As do fisco vêm em infAdic nos documentos antigos e direto em infCFe nos novos.
    for (const QDomElement &pai : {infAdic, infCFe})
        for (QDomElement obs = pai.firstChildElement(QStringLiteral("obsFisco")); !obs.isNull();
             obs = obs.nextSiblingElement(QStringLiteral("obsFisco")))
            cfe->observacoesDoFisco << CFeDoExtrato::Observacao{
                // xCampo is an attribute, so it gets the whitespace and typography cleanup by
                // hand, without the NFC step that texto adds.
                TextoDoExtrato::semTipografia(obs.attribute(QStringLiteral("xCampo")).simplified()),
                texto(obs, QStringLiteral("xTexto"))};
    const QDomElement entrega = infCFe.firstChildElement(QStringLiteral("entrega"));
    // entrega is always assigned, even with every field empty; MontadorDoExtrato prints it only if
    // some part has text.
    cfe->entrega = CFeDoExtrato::Entrega{texto(entrega, QStringLiteral("xLgr")), texto(entrega, QStringLiteral("nro")),
                                         texto(entrega, QStringLiteral("xCpl")), texto(entrega, QStringLiteral("xBairro")),
                                         texto(entrega, QStringLiteral("xMun")), texto(entrega, QStringLiteral("UF"))};
}

bool LeitorDeCFe::leArquivo(const QString &caminho, QByteArray *conteudo, QString *erro)
{
    QFile arquivo(caminho);
    // isFile rejects directories and missing paths before open is tried.
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("arquivo não encontrado ou ilegível: %1").arg(caminho);
        return false;
    }
    *conteudo = arquivo.read(tamanhoMaximoDoArquivo + 1);
    // At most limit + 1 bytes are read: getting 3,072,001 bytes means the file is larger, and it
    // is refused without reading the rest.
    return conteudo->size() <= tamanhoMaximoDoArquivo || grandeDemais(erro);
}

bool LeitorDeCFe::leVendaCancelada(const QByteArray &venda, CFeDoExtrato *cancelamento, QString *erro)
{
    CFeDoExtrato lida;
    // The sale goes through the full le, so it meets every check a standalone CF-e does, and its
    // message is prefixed to say which file failed.
    if (!le(venda, &lida, erro)) {
        *erro = QStringLiteral("o CF-e da venda não pôde ser lido: %1").arg(*erro);
        return false;
    }
    if (lida.tipo != CFeDoExtrato::Tipo::Venda) {
        *erro = QStringLiteral("o CF-e dado como venda é um cancelamento");
        return false;
    }
    // Both keys are 44 digits without the prefix, so a match means this cancellation cancels that
    // sale.
    if (lida.documento.chave != cancelamento->documento.chave) {
        *erro = QStringLiteral("o CF-e dado como venda é o CFe%1, e o cancelamento é do CFe%2")
                    .arg(lida.documento.chave, cancelamento->documento.chave);
        return false;
    }
    // The whole identification is replaced by the sale's own: key, serial, date and time, total,
    // consumer document and signature. The placeholder reason from leCancelamento goes with it.
    cancelamento->documento = lida.documento;
    // O documento de cancelamento vem sem consumidor (dest vazio): o extrato mostra o da venda. O
    // QR code do cancelamento fica com o que o próprio cancelamento traz, como o equipamento o
    // assina: o mesmo com ou sem o CF-e da venda ao lado.
    if (cancelamento->documentoDoConsumidor.isEmpty()) {
        // The consumer comes from the sale only when the cancellation names none, and then the
        // name and the document are taken together.
        cancelamento->documentoDoConsumidor = lida.documentoDoConsumidor;
        cancelamento->nomeDoConsumidor = lida.nomeDoConsumidor;
    }
    return true;
}

QString LeitorDeCFe::nomeDoArquivoDaVenda(const QString &chave)
{
    // The sale file is named AD, then the 44-digit key, then .xml.
    return QStringLiteral("AD%1.xml").arg(chave);
}

void LeitorDeCFe::procuraVendaAoLado(const QString &arquivoDoCancelamento, CFeDoExtrato *cancelamento)
{
    const QString nome = nomeDoArquivoDaVenda(cancelamento->documento.chave);
    // The sale is looked for only in the directory of the cancellation file.
    const QString caminho = QFileInfo(arquivoDoCancelamento).dir().filePath(nome);
    QByteArray venda;
    QString erro;
    // A missing file and a file that fails to read or to match each leave their own reason in
    // erro; only success returns early.
    if (!QFileInfo::exists(caminho))
        erro = QStringLiteral("o CF-e da venda (%1), que traz a assinatura dele, não está ao lado do cancelamento").arg(nome);
    else if (leArquivo(caminho, &venda, &erro) && leVendaCancelada(venda, cancelamento, &erro))
        return;
    // Overwrites the placeholder from leCancelamento with the specific reason.
    cancelamento->documento.semQrCode = QStringLiteral("QR code da venda não impresso: %1").arg(erro);
}
