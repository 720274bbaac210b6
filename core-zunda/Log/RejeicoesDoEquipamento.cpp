/*
 * Turns a constant table of the equipment's rejection codes into a lookup by code, and answers
 * three questions from it: the full entry, only its plain meaning, or a one-line explanation. The
 * rows are kept as plain C strings in linhas. On first use, tabela() converts them once into a
 * hash of Rejeicao keyed by the code text. procura reads that hash, and significado and explicacao
 * both go through procura. The hash is never changed after it is built, so pointers handed out by
 * procura stay valid until the process ends.
 */
#include "RejeicoesDoEquipamento.h"

#include <QHash>

namespace {

// Short names for the second column, so each row reads at a glance as an error (E, alerta false)
// or an alert (A, alerta true).
constexpr bool E = false;
constexpr bool A = true;

// One row of the source table, kept as pointers to literals so the array is constant-initialized
// and needs no constructor calls at startup; the conversion to QString happens later, once, in
// tabela().
struct Linha
{
    // The lookup key, four digits as text. Matching is exact: "1235" finds its row, while "01235"
    // or "1235 " does not, so callers must pass only the four digits.
    const char *codigo;
    // True only for the rows written with A; explicacao prefixes those with "alerta, ".
    bool alerta;
    // The document element the code refers to, as a short path such as dest/CNPJ or ICMS00/CST;
    // one row lists two paths separated by a comma, and an empty string means the code is about no
    // single field, which makes explicacao leave out the field part.
    const char *campo;
    // The plain explanation and the equipment's message both hold accented text in UTF-8, hence
    // fromUtf8 rather than Latin-1 when the hash is built.
    const char *significado;
    const char *mensagem;
};

// Código, erro ou alerta, campo, o que quer dizer, a mensagem do equipamento. As mensagens
// variam entre equipamentos (acentos, "Rejeição: " na frente): comparar sempre os códigos.
const Linha linhas[] = {
    // Venda
    {"1002", E, "ide/cUF", "código da UF fora da tabela do IBGE (preenchido pelo equipamento)", "Código da UF não confere com a Tabela do IBGE"},
    {"1003", E, "ide/cUF", "UF diferente da registrada no equipamento", "Código da UF diferente da UF registrada no SAT"},
    {"1004", E, "infCFe/@versaoDadosEnt", "versão do leiaute que o equipamento não aceita", "Versão do leiaute do arquivo de entrada do SAT não é válida"},
    {"1005", A, "infCFe/@versaoDadosEnt", "versão do leiaute aceita, mas já há uma mais nova", "Alerta Versão do leiaute do arquivo de entrada do SAT não é a mais atual"},
    {"1226", E, "emit", "a UF do emitente difere da UF do equipamento", "Código da UF do Emitente diverge da UF receptora"},
    {"1450", E, "ide/mod", "modelo do documento diferente de 59 (preenchido pelo equipamento)", "Código de modelo de documento fiscal diferente de 59"},
    {"1258", E, "ide/dEmi, ide/hEmi", "o relógio do equipamento está antes do último CF-e emitido ou cancelado", "Data/hora inválida. Problemas com o relógio interno do SAT-CF-e"},
    {"1224", E, "ide/CNPJ", "CNPJ da software house zerado, vazio ou com dígito verificador errado", "CNPJ da Software House inválido"},
    {"1455", E, "ide/signAC", "assinatura do aplicativo comercial fora do formato ou não registrada", "Assinatura do Aplicativo Comercial não é válida"},
    {"1222", E, "ide/signAC", "assinatura do aplicativo comercial inválida (código antigo)", "Assinatura do Aplicativo Comercial não é válida"},
    {"1085", E, "ide/signAC", "a assinatura não confere com a registrada no equipamento (código antigo)", "Assinatura do Aplicativo Comercial não confere com o registro do SAT"},
    {"1207", E, "emit/CNPJ", "CNPJ do emitente zerado, vazio ou com dígito verificador errado", "CNPJ do emitente inválido"},
    {"1203", E, "emit/CNPJ", "o emitente não é o contribuinte para o qual o equipamento foi ativado", "Emitente não autorizado para uso do SAT"},
    {"1229", E, "emit/IE", "inscrição estadual do emitente zerada ou ausente", "IE do emitente não informada"},
    {"1230", E, "emit/IE", "inscrição estadual diferente da do contribuinte do equipamento", "IE do emitente diferente da IE do contribuinte autorizado para uso do SAT"},
    {"1457", E, "emit/cRegTribISSQN", "regime especial do ISSQN fora de 1 a 5", "Código de Natureza da Operação para ISSQN inválido"},
    {"1507", E, "emit/indRatISSQN", "indicador de rateio do ISSQN diferente de S e N", "Indicador de rateio para ISSQN inválido"},
    {"1235", E, "dest/CNPJ", "CNPJ do consumidor zerado, com dígito verificador errado ou igual ao do emitente", "CNPJ do destinatário inválido"},
    {"1237", E, "dest/CPF", "CPF do consumidor zerado ou com dígito verificador errado", "CPF do destinatário inválido"},
    {"1234", A, "dest/xNome", "nome do consumidor em branco (código antigo)", "Alerta Razão Social/Nome do destinatário em branco"},
    {"1019", E, "det/@nItem", "os itens não estão numerados 1, 2, 3… na ordem", "Numeração dos itens não é sequencial crescente"},
    {"1459", E, "det/prod/cProd", "código do produto em branco", "Código do produto ou serviço em branco"},
    {"1460", E, "det/prod/cEAN", "código de barras (GTIN) com dígito verificador errado", "GTIN do item (N) inválido"},
    {"1461", E, "det/prod/xProd", "descrição do produto em branco", "Descrição do produto ou serviço em branco"},
    {"1470", E, "det/prod/NCM", "NCM não informado", "NCM não informado"},
    {"1462", E, "det/prod/CFOP", "CFOP não permitido (uma venda usa um CFOP de saída, 5xxx)", "CFOP do item (N) inválido"},
    {"1463", E, "det/prod/uCom", "unidade comercial em branco", "Unidade Comercial do produto ou serviço em branco"},
    {"1464", E, "det/prod/qCom", "quantidade negativa", "Quantidade Comercial do item (N) inválido"},
    {"1465", E, "det/prod/vUnCom", "valor unitário negativo", "Valor Unitário do item (N) inválido"},
    {"1467", E, "det/prod/indRegra", "regra de cálculo diferente de A (arredonda) e T (trunca)", "Regra de cálculo do Item (N) inválido (diferente de \"A\" e \"T\")"},
    {"1468", E, "det/prod/vDesc", "desconto do item negativo", "Valor do Desconto do item (N) inválido"},
    {"1469", E, "det/prod/vOutro", "outras despesas do item negativas", "Valor de outras despesas acessórias do item (N) inválido"},
    {"1220", E, "det/prod/vRatDesc", "a parte do desconto no subtotal que coube ao item não ficou acima de zero (calculada pelo equipamento)", "Valor do rateio do desconto sobre subtotal do item (N) inválido"},
    {"1228", E, "det/prod/vRatAcr", "a parte do acréscimo no subtotal que coube ao item não ficou acima de zero (calculada pelo equipamento)", "Valor do rateio do acréscimo sobre subtotal do item (N) inválido"},
    {"1751", E, "det/prod/cProd", "item de combustível (CFOP 5656) sem código do produto", "não informado código do produto"},
    {"1752", E, "det/prod/cProd", "código de combustível fora da lista da ANP", "código de produto informado fora do padrão ANP"},
    {"1534", E, "det/imposto/vItem12741", "tributos aproximados do item negativos", "Valor aproximado dos tributos do produto negativo"},
    {"1533", E, "total/vCFeLei12741", "tributos aproximados do cupom negativos", "Valor aproximado dos tributos do CF-e_SAT negativo"},
    {"1471", E, "ICMS/Orig", "origem da mercadoria fora de 0 a 8", "Origem da mercadoria do Item (N) inválido (diferente de 0, 1, 2, 3, 4, 5, 6, 7, 8)"},
    {"1472", E, "ICMS00/CST", "CST do ICMS00 fora da lista (00, 20, 90)", "CST do Item (N) inválido (diferente de 00, 20, 90)"},
    {"1473", E, "ICMS00/pICMS", "alíquota do ICMS negativa", "Alíquota efetiva do ICMS do item (N) não é maior ou igual a zero"},
    {"1601", A, "ICMS00", "o regime tributário do emitente não combina com o grupo ICMS00", "Alerta Código de regime tributário é incompatível com o grupo de ICMS00"},
    {"1475", E, "ICMS40/CST", "CST do ICMS40 fora da lista (40, 41, 60)", "CST do Item (N) inválido (diferente de 40 e 41 e 60)"},
    {"1602", A, "ICMS40", "o regime tributário do emitente não combina com o grupo ICMS40", "Alerta Código de regime tributário é incompatível com o grupo de ICMS40"},
    {"1476", E, "ICMSSN102/CSOSN", "CSOSN do ICMSSN102 fora de 102, 300, 400 e 500", "Código de situação da operação - Simples Nacional - do Item (N) inválido"},
    {"1603", A, "ICMSSN102", "o regime tributário do emitente não combina com o grupo ICMSSN102", "Alerta Código de regime tributário é incompatível com o grupo de ICMSSN102"},
    {"1477", E, "ICMSSN900/CSOSN", "CSOSN do ICMSSN900 diferente de 900", "Código de situação da operação - Simples Nacional - do Item (N) inválido (diferente de 900)"},
    {"1604", A, "ICMSSN900", "o regime tributário do emitente não combina com o grupo ICMSSN900", "Alerta Código de regime tributário é incompatível com o grupo de ICMSSN900"},
    {"1478", E, "PISAliq/CST", "CST do PISAliq fora de 01, 02 e 05", "Código de Situação Tributária do PIS Inválido (diferente de 01, 02 e 05)"},
    {"1479", E, "PIS/vBC", "base de cálculo do PIS negativa", "Base de cálculo do PIS do item (N) inválido"},
    {"1480", E, "PIS/pPIS", "alíquota do PIS negativa", "Alíquota do PIS do item (N) não é maior ou igual a zero"},
    {"1482", E, "PISQtde/CST", "CST do PISQtde diferente de 03", "Código de Situação Tributária do PIS Inválido (diferente de 03)"},
    {"1483", E, "qBCProd", "quantidade vendida (base do PIS ou da COFINS) negativa", "Qtde Vendida do item (N) não é maior ou igual a zero"},
    {"1484", E, "PIS/vAliqProd", "alíquota do PIS em reais negativa", "Alíquota do PIS em R$ do item (N) não é maior ou igual a zero"},
    {"1486", E, "PISNT/CST", "CST do PISNT fora de 04, 06, 07, 08 e 09", "Código de Situação Tributária do PIS Inválido (diferente de 04, 06, 07, 08 e 09)"},
    {"1487", E, "PISSN/CST", "CST do PISSN diferente de 49", "Código de Situação Tributária do PIS inválido (diferente de 49)"},
    {"1488", E, "PISOutr/CST", "CST do PISOutr diferente de 99", "Código de Situação Tributária do PIS Inválido (diferente de 99)"},
    {"1490", E, "COFINSAliq/CST", "CST do COFINSAliq fora de 01, 02 e 05", "Código de Situação Tributária da COFINS Inválido (diferente de 01, 02 e 05)"},
    {"1491", E, "COFINS/vBC", "base de cálculo da COFINS negativa", "Base de cálculo do COFINS do item (N) inválido"},
    {"1492", E, "COFINS/pCOFINS", "alíquota da COFINS negativa", "Alíquota da COFINS do item (N) não é maior ou igual a zero"},
    {"1494", E, "COFINSQtde/CST", "CST do COFINSQtde diferente de 03", "Código de Situação Tributária da COFINS Inválido (diferente de 03)"},
    {"1496", E, "COFINS/vAliqProd", "alíquota da COFINS em reais negativa", "Alíquota da COFINS em R$ do item (N) não é maior ou igual a zero"},
    {"1498", E, "COFINSNT/CST", "CST do COFINSNT fora de 04, 06, 07, 08 e 09", "Código de Situação Tributária da COFINS Inválido (diferente de 04, 06, 07, 08 e 09)"},
    {"1499", E, "COFINSSN/CST", "CST do COFINSSN diferente de 49", "Código de Situação Tributária da COFINS Inválido (diferente de 49)"},
    {"1500", E, "COFINSOutr/CST", "CST do COFINSOutr diferente de 99", "Código de Situação Tributária da COFINS Inválido (diferente de 99)"},
    {"1501", E, "emit/IM", "item com ISSQN e o emitente sem inscrição municipal", "Operação com tributação de ISSQN sem informar a Inscrição Municipal"},
    {"1503", E, "ISSQN/vDeducISSQN", "deduções do ISSQN negativas", "Valor das deduções para o ISSQN do item (N) não é maior ou igual a zero"},
    {"1505", E, "ISSQN/vAliq", "alíquota do ISSQN fora de 2,00 a 5,00", "Alíquota efetiva do ISSQN do item (N) não é maior ou igual a 2,00 (2%) e menor ou igual a 5,00 (5%)"},
    {"1287", E, "ISSQN/cMunFG", "código do município do fato gerador com dígito errado", "Código Município do FG - ISSQN: dígito inválido. Exceto os códigos descritos no Anexo 2"},
    {"1509", E, "ISSQN/cServTribMun", "código municipal do serviço informado em branco", "Código municipal de Tributação do ISSQN do Item (N) em branco"},
    {"1510", E, "ISSQN/cNatOp", "natureza da operação do ISSQN fora de 01 a 08", "Código de Natureza da Operação para ISSQN inválido"},
    {"1511", E, "ISSQN/indIncFisc", "indicador de incentivo fiscal diferente de 1 e 2", "Indicador de Incentivo Fiscal do ISSQN do item (N) inválido (diferente de 1 e 2)"},
    {"1527", E, "pgto/MP/cMP", "meio de pagamento fora da tabela", "Código do Meio de Pagamento inválido"},
    {"1528", E, "pgto/MP/vMP", "valor de um meio de pagamento zero ou negativo", "Valor do Meio de Pagamento inválido"},
    {"1535", E, "pgto/MP/cAdmC", "credenciadora de cartão fora da tabela", "Código da credenciadora de cartão de débito ou crédito inválido"},
    {"1536", E, "pgto/MP/cAdmC", "pagamento com cartão sem a credenciadora", "Código da credenciadora de cartão de débito ou crédito não informado para meio de pagamento cartão de débito ou crédito"},
    {"1537", A, "pgto/MP", "pagamento com cartão sem o código de autorização", "Alerta: Código de Autenticação de Pagamento não informado"},
    {"1408", E, "pgto/MP/vMP", "os pagamentos somam menos que o total do cupom", "Valor total do CF-e-SAT maior que o somatório dos valores de Meio de Pagamento empregados em seu pagamento"},
    {"1409", E, "total/vCFe", "total acima do máximo configurado no equipamento", "Valor total do CF-e-SAT supera o máximo permitido no arquivo de Parametrização de Uso"},
    {"1073", E, "total/DescAcrEntr/vDescSubtot", "desconto no subtotal negativo", "Valor de Desconto sobre total não é maior ou igual a zero"},
    {"1074", E, "total/DescAcrEntr/vAcresSubtot", "acréscimo no subtotal negativo", "Valor de Acréscimo sobre total não é maior ou igual a zero"},
    {"1084", E, "", "certificado do equipamento mal formatado", "Formatação do Certificado não é válido"},
    {"1998", E, "total", "os dados resultam em algum valor negativo (por exemplo, desconto maior que a soma dos itens)", "Não é possível gerar o cupom com os dados de entrada informados, pois resultam valores negativos"},
    {"1999", E, "", "o conteúdo do XML foi recusado (campo faltando ou fora do formato, elemento fora de ordem ou desconhecido, "
                    "CNPJ do emitente ou vinculação diferentes dos do equipamento); o log do equipamento costuma dizer qual",
     "Erro não identificado"},
    // Cancelamento
    {"1270", E, "infCFe/@chCanc", "a chave no arquivo de cancelamento (chCanc) está vazia, inválida ou difere da chave informada", "Chave de acesso do CFe a ser cancelado inválido"},
    {"1412", E, "infCFe/@chCanc", "a chave não é a da última venda, ou a venda tem mais de 30 minutos", "CFe de cancelamento não corresponde a um CFe emitido nos 30 minutos anteriores ao pedido de cancelamento"},
    {"1210", E, "", "passaram mais de 30 minutos entre a venda e o cancelamento", "Intervalo de tempo entre a emissão do CF-e a ser cancelado e a emissão do respectivo CF-e de cancelamento é maior que 30 (trinta) minutos"},
    {"1218", E, "infCFe/@chCanc", "a venda já foi cancelada", "Chave de acesso do CF-e-SAT já consta como cancelado"},
    {"1454", E, "ide/CNPJ", "CNPJ da software house do cancelamento zerado, vazio ou com dígito verificador errado", "CNPJ da Software House inválido"},
    {"1232", E, "dest/CNPJ", "o documento do consumidor no cancelamento difere do da venda", "CNPJ do destinatário do CF-e de cancelamento diferente daquele do CF-e a ser cancelado"},
    {"1233", E, "dest/CPF", "o cancelamento traz documento do consumidor diferente do da venda (ou a venda não teve)", "CPF do destinatário do CF-e de cancelamento diferente daquele do CF-e a ser cancelado"},
    // Vinculação
    {"1451", E, "", "a Sefaz rompeu o vínculo entre o contribuinte e o desenvolvedor do aplicativo", "Houve uma quebra de vínculo entre o CNPJ do contribuinte e o CNPJ do desenvolvedor do AC. Esta restrição impede a vinculação com esses dados."},
    {"1540", E, "signAC", "os CNPJs assinados no signAC diferem dos informados na vinculação", "CNPJ da Software house + CNPJ do emitente assinado no campo \"signAC\" difere do informado no campo \"CNPJvalue\""},
    {"1111", E, "", "os dados da assinatura não passaram nos controles da Sefaz", "Dados informados no processo de assinatura não são válidos conforme controles da retaguarda"},
};

// Builds the hash at most once: a function-local static is initialized on the first call, and the
// language guarantees that concurrent first calls wait for that single initialization instead of
// building two tables. Each later call only returns the reference.
const QHash<QString, Rejeicao> &tabela()
{
    // The lambda fills a local hash and returns it, so the static is const from the moment it
    // exists and no caller can see it half built.
    static const QHash<QString, Rejeicao> porCodigo = [] {
        QHash<QString, Rejeicao> montada;
        // Codes are ASCII digits, so QLatin1String is enough for the key and for Rejeicao::codigo,
        // while the three text columns need UTF-8. insert replaces an existing key, so if a code
        // were listed twice, the later row would be the one found.
        for (const Linha &linha : linhas)
            montada.insert(QLatin1String(linha.codigo),
                           Rejeicao{QLatin1String(linha.codigo), linha.alerta, QString::fromUtf8(linha.campo),
                                    QString::fromUtf8(linha.significado), QString::fromUtf8(linha.mensagem)});
        return montada;
    }();
    // Callers receive a const reference and cannot change the hash, which keeps the value
    // addresses returned by procura stable.
    return porCodigo;
}

} // namespace

// Looks the code up with constFind, which reads the shared hash without detaching it, and returns
// the address of the stored value rather than a copy. The result is nullptr for any code not in
// the table, including an empty string; a non-null result points into the static hash and can be
// kept for the rest of the process.
const Rejeicao *RejeicoesDoEquipamento::procura(const QString &codigo)
{
    const auto encontrada = tabela().constFind(codigo);
    // Comparing against constEnd is valid because tabela() returns the same static object on both
    // calls.
    return encontrada == tabela().constEnd() ? nullptr : &encontrada.value();
}

// Every row has a non-empty meaning, so an empty result always means the code is unknown; callers
// that need the field, the alert flag or the equipment's message should use procura.
QString RejeicoesDoEquipamento::significado(const QString &codigo)
{
    const Rejeicao *rejeicao = procura(codigo);
    return rejeicao ? rejeicao->significado : QString();
}

// Always returns text, even for unknown codes. Traced: "1235" gives "1235: CNPJ do consumidor
// zerado, com dígito verificador errado ou igual ao do emitente (campo dest/CNPJ)"; "1005" gives
// "1005: alerta, versão do leiaute aceita, mas já há uma mais nova (campo
// infCFe/@versaoDadosEnt)"; "9000" gives "9000: código não documentado".
QString RejeicoesDoEquipamento::explicacao(const QString &codigo)
{
    // procura is called once, and its pointer serves both the unknown-code test and the building
    // of the text.
    const Rejeicao *rejeicao = procura(codigo);
    if (!rejeicao)
        return QStringLiteral("%1: código não documentado").arg(codigo);
    // The meaning is appended by concatenation, not through arg, so a percent sign in it is never
    // treated as a placeholder. The "alerta, " prefix appears only for rows marked A.
    QString texto = codigo + QStringLiteral(": ") + (rejeicao->alerta ? QStringLiteral("alerta, ") : QString())
                    + rejeicao->significado;
    // Rows whose field is empty, such as 1084, 1999, 1210, 1451 and 1111, skip the parenthesised
    // field, so the text ends right after the meaning and never with "(campo )".
    if (!rejeicao->campo.isEmpty())
        texto += QStringLiteral(" (campo %1)").arg(rejeicao->campo);
    return texto;
}
