/*
 * Holds a static table of layout rules for the sale and cancellation CF-e XML, one entry per
 * element or attribute path, and answers lookups over it. Each rule carries occurrence limits, a
 * format pattern, an optional list of accepted values with a second list, a semantic check and
 * codes. The builder helpers fix the fields that each kind of entry leaves empty. On first use,
 * Indice indexes the table by path, groups children under their parent path in table order with a
 * position each, and collects the paths that the equipment writes.
 */
#include "RegrasDoCFe.h"

#include <QSet>

namespace {

using R = RegraDoCFe;

// This matches any text, newlines included, for fields whose content is not checked.
constexpr const char *texto = "[\\s\\S]*";
// Money allows an optional minus, 1 to 13 integer digits and exactly two decimals, so 1234.50 fits
// and 1234.5 does not.
constexpr const char *dinheiro = "-?[0-9]{1,13}\\.[0-9]{2}";
// Casas decimais de alíquotas e bases não são conhecidas: qualquer decimal serve.
constexpr const char *decimal = "-?[0-9]{1,15}(\\.[0-9]+)?";

// grupo is a container with no format or values, and maximo says how many may repeat; det, for
// example, allows up to 500.
constexpr R grupo(const char *caminho, int minimo, int maximo, R::Conferencia conferencia = R::Nenhuma,
                  const char *codigo = nullptr)
{
    // The trailing false marks the entry as not being one alternative of a choice.
    return R{caminho, minimo, maximo, nullptr, nullptr, nullptr, nullptr, conferencia, codigo, false};
}

// escolha is one alternative among its siblings, present at most once; consecutive alternatives
// share a position in Indice.
constexpr R escolha(const char *caminho, int minimo, R::Conferencia conferencia = R::Nenhuma)
{
    return R{caminho, minimo, 1, nullptr, nullptr, nullptr, nullptr, conferencia, nullptr, true};
}

// campo is a leaf with a format and at most one occurrence, with an optional conferencia and code.
constexpr R campo(const char *caminho, int minimo, const char *formato, R::Conferencia conferencia = R::Nenhuma,
                  const char *codigo = nullptr)
{
    return R{caminho, minimo, 1, formato, nullptr, nullptr, nullptr, conferencia, codigo, false};
}

// lista is a leaf whose value is checked against valores under its own code, with emDuvida as an
// optional second list; it never carries a conferencia.
constexpr R lista(const char *caminho, int minimo, const char *formato, const char *valores, const char *codigo,
                  const char *emDuvida = nullptr)
{
    // The fifth member stays null in every helper, and only some hand-written R entries fill it.
    return R{caminho, minimo, 1, formato, nullptr, valores, emDuvida, R::Nenhuma, codigo, false};
}

// Na ordem do leiaute: a posição de cada filho é a ordem em que aparece aqui.
const RegraDoCFe regras[] = {
    // Venda
    grupo("CFe", 1, 1),
    grupo("CFe/infCFe", 1, 1),
    R{"CFe/infCFe/@versaoDadosEnt", 1, 1, "[0-9]\\.[0-9]{2}", "1004", "0\\.0[78]", ".*", R::Nenhuma, "1004", false},
    grupo("CFe/infCFe/ide", 1, 1),
    campo("CFe/infCFe/ide/CNPJ", 1, "[0-9]{14}", R::Cnpj, "1224"),
    R{"CFe/infCFe/ide/signAC", 1, 1, "[\\x20-\\x7e]{344}|SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT", "1455",
      nullptr, nullptr, R::Nenhuma, nullptr, false},
    campo("CFe/infCFe/ide/numeroCaixa", 1, "[0-9]{3}"),
    grupo("CFe/infCFe/emit", 1, 1),
    campo("CFe/infCFe/emit/CNPJ", 1, "[0-9]{14}", R::CnpjDoEmitente, "1207"),
    R{"CFe/infCFe/emit/IE", 1, 1, "[0-9]{2,12}", "1229", nullptr, nullptr, R::NaoZero, "1229", false},
    campo("CFe/infCFe/emit/IM", 0, "[0-9]{1,15}"),
    lista("CFe/infCFe/emit/cRegTribISSQN", 0, "[0-9]", "[1-5]", "1457"),
    lista("CFe/infCFe/emit/indRatISSQN", 1, texto, "S|N", "1507"),
    grupo("CFe/infCFe/dest", 1, 1),
    R{"CFe/infCFe/dest/CNPJ", 0, 1, "[0-9]{14}", nullptr, nullptr, nullptr, R::CnpjDoConsumidor, "1235", true},
    R{"CFe/infCFe/dest/CPF", 0, 1, "[0-9]{11}", nullptr, nullptr, nullptr, R::Cpf, "1237", true},
    campo("CFe/infCFe/dest/xNome", 0, "[\\s\\S]{2,60}"),
    grupo("CFe/infCFe/entrega", 0, 1),
    campo("CFe/infCFe/entrega/xLgr", 1, "[\\s\\S]{2,60}"),
    campo("CFe/infCFe/entrega/nro", 1, "[\\s\\S]{1,60}"),
    campo("CFe/infCFe/entrega/xCpl", 0, "[\\s\\S]{1,60}"),
    campo("CFe/infCFe/entrega/xBairro", 1, "[\\s\\S]{1,60}"),
    campo("CFe/infCFe/entrega/xMun", 1, "[\\s\\S]{2,60}"),
    campo("CFe/infCFe/entrega/UF", 1, "AC|AL|AM|AP|BA|CE|DF|ES|GO|MA|MG|MS|MT|PA|PB|PE|PI|PR|RJ|RN|RO|RR|RS|SC|SE|SP|TO"),
    grupo("CFe/infCFe/det", 1, 500),
    campo("CFe/infCFe/det/@nItem", 1, "[0-9]{1,3}", R::NumeroDoItem, "1019"),
    grupo("CFe/infCFe/det/prod", 1, 1),
    campo("CFe/infCFe/det/prod/cProd", 1, "[\\s\\S]{0,60}", R::NaoBranco, "1459"),
    campo("CFe/infCFe/det/prod/cEAN", 0, "[0-9]{8}|[0-9]{12,14}", R::Gtin, "1460"),
    campo("CFe/infCFe/det/prod/xProd", 1, "[\\s\\S]{0,120}", R::NaoBranco, "1461"),
    campo("CFe/infCFe/det/prod/NCM", 0, "[0-9]{2}|[0-9]{8}"),
    lista("CFe/infCFe/det/prod/CFOP", 1, "[0-9]{4}", "5[0-9]{3}", "1462"),
    campo("CFe/infCFe/det/prod/uCom", 1, "[\\s\\S]{0,6}", R::NaoBranco, "1463"),
    campo("CFe/infCFe/det/prod/qCom", 1, "-?[0-9]{1,11}\\.[0-9]{4}", R::NaoNegativo, "1464"),
    campo("CFe/infCFe/det/prod/vUnCom", 1, "-?[0-9]{1,13}\\.[0-9]{2,3}", R::NaoNegativo, "1465"),
    lista("CFe/infCFe/det/prod/indRegra", 1, texto, "A|T", "1467"),
    campo("CFe/infCFe/det/prod/vDesc", 0, dinheiro, R::NaoNegativo, "1468"),
    campo("CFe/infCFe/det/prod/vOutro", 0, dinheiro, R::NaoNegativo, "1469"),
    grupo("CFe/infCFe/det/prod/obsFiscoDet", 0, 10),
    campo("CFe/infCFe/det/prod/obsFiscoDet/@xCampoDet", 1, "[\\s\\S]{1,20}"),
    campo("CFe/infCFe/det/prod/obsFiscoDet/xTextoDet", 1, "[\\s\\S]{1,60}"),
    grupo("CFe/infCFe/det/imposto", 1, 1),
    campo("CFe/infCFe/det/imposto/vItem12741", 0, dinheiro, R::NaoNegativo, "1534"),
    grupo("CFe/infCFe/det/imposto/ICMS", 0, 1),
    escolha("CFe/infCFe/det/imposto/ICMS/ICMS00", 1),
    lista("CFe/infCFe/det/imposto/ICMS/ICMS00/Orig", 1, "[0-9]", "[0-8]", "1471"),
    // Uma transcrição mais nova aceita mais CSTs, sem dizer de que versão: esses são só nota.
    lista("CFe/infCFe/det/imposto/ICMS/ICMS00/CST", 1, "[0-9]{2}", "00|20|90", "1472", "01|12|13|14|21|72|73|74"),
    campo("CFe/infCFe/det/imposto/ICMS/ICMS00/pICMS", 1, decimal, R::NaoNegativo, "1473"),
    escolha("CFe/infCFe/det/imposto/ICMS/ICMS40", 1),
    lista("CFe/infCFe/det/imposto/ICMS/ICMS40/Orig", 1, "[0-9]", "[0-8]", "1471"),
    lista("CFe/infCFe/det/imposto/ICMS/ICMS40/CST", 1, "[0-9]{2}", "40|41|60", "1475", "30|50|61"),
    escolha("CFe/infCFe/det/imposto/ICMS/ICMSSN102", 1),
    lista("CFe/infCFe/det/imposto/ICMS/ICMSSN102/Orig", 1, "[0-9]", "[0-8]", "1471"),
    lista("CFe/infCFe/det/imposto/ICMS/ICMSSN102/CSOSN", 1, "[0-9]{3}", "102|300|400|500", "1476"),
    escolha("CFe/infCFe/det/imposto/ICMS/ICMSSN900", 1),
    lista("CFe/infCFe/det/imposto/ICMS/ICMSSN900/Orig", 1, "[0-9]", "[0-8]", "1471"),
    lista("CFe/infCFe/det/imposto/ICMS/ICMSSN900/CSOSN", 1, "[0-9]{3}", "900", "1477"),
    campo("CFe/infCFe/det/imposto/ICMS/ICMSSN900/pICMS", 1, decimal, R::NaoNegativo, "1473"),
    grupo("CFe/infCFe/det/imposto/PIS", 1, 1),
    escolha("CFe/infCFe/det/imposto/PIS/PISAliq", 1),
    lista("CFe/infCFe/det/imposto/PIS/PISAliq/CST", 1, "[0-9]{2}", "01|02|05", "1478"),
    campo("CFe/infCFe/det/imposto/PIS/PISAliq/vBC", 1, dinheiro, R::NaoNegativo, "1479"),
    campo("CFe/infCFe/det/imposto/PIS/PISAliq/pPIS", 1, decimal, R::NaoNegativo, "1480"),
    escolha("CFe/infCFe/det/imposto/PIS/PISQtde", 1),
    lista("CFe/infCFe/det/imposto/PIS/PISQtde/CST", 1, "[0-9]{2}", "03", "1482"),
    campo("CFe/infCFe/det/imposto/PIS/PISQtde/qBCProd", 1, decimal, R::NaoNegativo, "1483"),
    campo("CFe/infCFe/det/imposto/PIS/PISQtde/vAliqProd", 1, decimal, R::NaoNegativo, "1484"),
    escolha("CFe/infCFe/det/imposto/PIS/PISNT", 1),
    lista("CFe/infCFe/det/imposto/PIS/PISNT/CST", 1, "[0-9]{2}", "04|06|07|08|09", "1486"),
    escolha("CFe/infCFe/det/imposto/PIS/PISSN", 1),
    lista("CFe/infCFe/det/imposto/PIS/PISSN/CST", 1, "[0-9]{2}", "49", "1487"),
    escolha("CFe/infCFe/det/imposto/PIS/PISOutr", 1, R::ParDeBase),
    lista("CFe/infCFe/det/imposto/PIS/PISOutr/CST", 1, "[0-9]{2}", "99", "1488"),
    campo("CFe/infCFe/det/imposto/PIS/PISOutr/vBC", 0, dinheiro, R::NaoNegativo, "1479"),
    campo("CFe/infCFe/det/imposto/PIS/PISOutr/pPIS", 0, decimal, R::NaoNegativo, "1480"),
    campo("CFe/infCFe/det/imposto/PIS/PISOutr/qBCProd", 0, decimal, R::NaoNegativo, "1483"),
    campo("CFe/infCFe/det/imposto/PIS/PISOutr/vAliqProd", 0, decimal, R::NaoNegativo, "1484"),
    grupo("CFe/infCFe/det/imposto/PISST", 0, 1, R::ParDeBase),
    campo("CFe/infCFe/det/imposto/PISST/vBC", 0, dinheiro, R::NaoNegativo, "1479"),
    campo("CFe/infCFe/det/imposto/PISST/pPIS", 0, decimal, R::NaoNegativo, "1480"),
    campo("CFe/infCFe/det/imposto/PISST/qBCProd", 0, decimal, R::NaoNegativo, "1483"),
    campo("CFe/infCFe/det/imposto/PISST/vAliqProd", 0, decimal, R::NaoNegativo, "1484"),
    grupo("CFe/infCFe/det/imposto/COFINS", 1, 1),
    escolha("CFe/infCFe/det/imposto/COFINS/COFINSAliq", 1),
    lista("CFe/infCFe/det/imposto/COFINS/COFINSAliq/CST", 1, "[0-9]{2}", "01|02|05", "1490"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSAliq/vBC", 1, dinheiro, R::NaoNegativo, "1491"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSAliq/pCOFINS", 1, decimal, R::NaoNegativo, "1492"),
    escolha("CFe/infCFe/det/imposto/COFINS/COFINSQtde", 1),
    lista("CFe/infCFe/det/imposto/COFINS/COFINSQtde/CST", 1, "[0-9]{2}", "03", "1494"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSQtde/qBCProd", 1, decimal, R::NaoNegativo, "1483"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSQtde/vAliqProd", 1, decimal, R::NaoNegativo, "1496"),
    escolha("CFe/infCFe/det/imposto/COFINS/COFINSNT", 1),
    lista("CFe/infCFe/det/imposto/COFINS/COFINSNT/CST", 1, "[0-9]{2}", "04|06|07|08|09", "1498"),
    escolha("CFe/infCFe/det/imposto/COFINS/COFINSSN", 1),
    lista("CFe/infCFe/det/imposto/COFINS/COFINSSN/CST", 1, "[0-9]{2}", "49", "1499"),
    escolha("CFe/infCFe/det/imposto/COFINS/COFINSOutr", 1, R::ParDeBase),
    lista("CFe/infCFe/det/imposto/COFINS/COFINSOutr/CST", 1, "[0-9]{2}", "99", "1500"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSOutr/vBC", 0, dinheiro, R::NaoNegativo, "1491"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSOutr/pCOFINS", 0, decimal, R::NaoNegativo, "1492"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSOutr/qBCProd", 0, decimal, R::NaoNegativo, "1483"),
    campo("CFe/infCFe/det/imposto/COFINS/COFINSOutr/vAliqProd", 0, decimal, R::NaoNegativo, "1496"),
    grupo("CFe/infCFe/det/imposto/COFINSST", 0, 1, R::ParDeBase),
    campo("CFe/infCFe/det/imposto/COFINSST/vBC", 0, dinheiro, R::NaoNegativo, "1491"),
    campo("CFe/infCFe/det/imposto/COFINSST/pCOFINS", 0, decimal, R::NaoNegativo, "1492"),
    campo("CFe/infCFe/det/imposto/COFINSST/qBCProd", 0, decimal, R::NaoNegativo, "1483"),
    campo("CFe/infCFe/det/imposto/COFINSST/vAliqProd", 0, decimal, R::NaoNegativo, "1496"),
    grupo("CFe/infCFe/det/imposto/ISSQN", 0, 1, R::ExigeInscricaoMunicipal, "1501"),
    campo("CFe/infCFe/det/imposto/ISSQN/vDeducISSQN", 1, dinheiro, R::NaoNegativo, "1503"),
    campo("CFe/infCFe/det/imposto/ISSQN/vAliq", 1, decimal, R::AliquotaDoIssqn, "1505"),
    campo("CFe/infCFe/det/imposto/ISSQN/cMunFG", 0, "[0-9]{7}"),
    campo("CFe/infCFe/det/imposto/ISSQN/cListServ", 0, "[0-9]{2}\\.[0-9]{2}"),
    campo("CFe/infCFe/det/imposto/ISSQN/cServTribMun", 0, "[\\s\\S]{0,20}", R::NaoBranco, "1509"),
    lista("CFe/infCFe/det/imposto/ISSQN/cNatOp", 1, "[0-9]{2}", "0[1-8]", "1510"),
    lista("CFe/infCFe/det/imposto/ISSQN/indIncFisc", 1, "[0-9]", "1|2", "1511"),
    campo("CFe/infCFe/det/infAdProd", 0, "[\\s\\S]{1,500}"),
    grupo("CFe/infCFe/total", 1, 1),
    campo("CFe/infCFe/total/vCFeLei12741", 0, dinheiro, R::NaoNegativo, "1533"),
    grupo("CFe/infCFe/total/DescAcrEntr", 0, 1),
    R{"CFe/infCFe/total/DescAcrEntr/vDescSubtot", 1, 1, dinheiro, nullptr, nullptr, nullptr, R::NaoNegativo, "1073", true},
    R{"CFe/infCFe/total/DescAcrEntr/vAcresSubtot", 1, 1, dinheiro, nullptr, nullptr, nullptr, R::NaoNegativo, "1074", true},
    grupo("CFe/infCFe/pgto", 1, 1),
    grupo("CFe/infCFe/pgto/MP", 1, 10, R::CartaoComCredenciadora, "1536"),
    // 15 a 19 e 90 vieram sem leiaute novo; se todo equipamento os aceita num 0.07 não se sabe,
    // e um aviso falso custa mais que a dúvida.
    lista("CFe/infCFe/pgto/MP/cMP", 1, "[0-9]{2}", "0[1-5]|1[0-3]|1[5-9]|90|99", "1527"),
    campo("CFe/infCFe/pgto/MP/vMP", 1, dinheiro, R::Positivo, "1528"),
    lista("CFe/infCFe/pgto/MP/cAdmC", 0, "[0-9]{3}", "00[1-9]|0[12][0-9]|03[0-4]|999", "1535"),
    grupo("CFe/infCFe/infAdic", 0, 1),
    campo("CFe/infCFe/infAdic/infCpl", 0, "[\\s\\S]{1,5000}"),

    // Cancelamento
    grupo("CFeCanc", 1, 1),
    grupo("CFeCanc/infCFe", 1, 1),
    R{"CFeCanc/infCFe/@chCanc", 1, 1, "CFe[0-9]{44}", "1270", nullptr, nullptr, R::ChaveDeAcesso, "1270", false},
    grupo("CFeCanc/infCFe/ide", 1, 1),
    campo("CFeCanc/infCFe/ide/CNPJ", 1, "[0-9]{14}", R::Cnpj, "1454"),
    R{"CFeCanc/infCFe/ide/signAC", 1, 1, "[\\x20-\\x7e]{344}|SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT", "1455",
      nullptr, nullptr, R::Nenhuma, nullptr, false},
    campo("CFeCanc/infCFe/ide/numeroCaixa", 1, "[0-9]{3}"),
    grupo("CFeCanc/infCFe/emit", 1, 1),
    // O dest vai vazio desde a 2.28.05; aplicativos antigos repetem o documento da venda, que o
    // equipamento aceita quando é o mesmo (senão, 1232 ou 1233).
    grupo("CFeCanc/infCFe/dest", 1, 1),
    R{"CFeCanc/infCFe/dest/CNPJ", 0, 1, texto, nullptr, nullptr, nullptr, R::SoNota, "1232", true},
    R{"CFeCanc/infCFe/dest/CPF", 0, 1, texto, nullptr, nullptr, nullptr, R::SoNota, "1233", true},
    campo("CFeCanc/infCFe/dest/xNome", 0, texto, R::SoNota),
    grupo("CFeCanc/infCFe/total", 1, 1),
    grupo("CFeCanc/infCFe/infAdic", 0, 1),
};

// O que o equipamento escreve no CF-e emitido.
const char *const doEquipamento[] = {
    "CFe/infCFe/@Id", "CFe/infCFe/@versao", "CFe/infCFe/@versaoSB", "CFe/infCFe/ide/cUF", "CFe/infCFe/ide/cNF",
    "CFe/infCFe/ide/mod", "CFe/infCFe/ide/nserieSAT", "CFe/infCFe/ide/nCFe", "CFe/infCFe/ide/dEmi",
    "CFe/infCFe/ide/hEmi", "CFe/infCFe/ide/cDV", "CFe/infCFe/ide/tpAmb", "CFe/infCFe/ide/assinaturaQRCODE",
    "CFe/infCFe/emit/xNome", "CFe/infCFe/emit/xFant", "CFe/infCFe/emit/enderEmit", "CFe/infCFe/emit/cRegTrib",
    "CFe/infCFe/det/prod/vProd", "CFe/infCFe/det/prod/vItem", "CFe/infCFe/det/prod/vRatDesc",
    "CFe/infCFe/det/prod/vRatAcr", "CFe/infCFe/total/ICMSTot", "CFe/infCFe/total/ISSQNTot", "CFe/infCFe/total/vCFe",
    "CFe/infCFe/pgto/vTroco", "CFe/Signature",
    "CFeCanc/infCFe/@Id", "CFeCanc/infCFe/@versao", "CFeCanc/infCFe/dEmi", "CFeCanc/infCFe/hEmi",
    "CFeCanc/infCFe/ide/cUF", "CFeCanc/infCFe/ide/cNF", "CFeCanc/infCFe/ide/mod", "CFeCanc/infCFe/ide/nserieSAT",
    "CFeCanc/infCFe/ide/nCFe", "CFeCanc/infCFe/ide/dEmi", "CFeCanc/infCFe/ide/hEmi", "CFeCanc/infCFe/ide/cDV",
    "CFeCanc/infCFe/ide/assinaturaQRCODE", "CFeCanc/infCFe/emit/CNPJ", "CFeCanc/infCFe/emit/xNome",
    "CFeCanc/infCFe/emit/xFant", "CFeCanc/infCFe/emit/enderEmit", "CFeCanc/infCFe/emit/IE",
    "CFeCanc/infCFe/emit/IM", "CFeCanc/infCFe/total/vCFe", "CFeCanc/Signature",
};

// Example: pai("CFe/infCFe/ide") is "CFe/infCFe", and a root name such as CFe has no slash and
// yields an empty string.
QString pai(const QString &caminho)
{
    const int barra = caminho.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : caminho.left(barra);
}

// These lookup structures are built from the two tables, and every rule pointer points into the
// static regras array, so each stays valid for the whole run.
struct Indice
{
    // Maps a path to its rule; if a path were repeated, insert would keep the later entry.
    QHash<QString, const RegraDoCFe *> porCaminho;
    // Maps a parent path to its children in table order; CFe and CFeCanc sit under the empty key.
    QHash<QString, QList<const RegraDoCFe *>> filhos;
    // Gives each rule's position among its siblings, with a run of consecutive alternatives
    // counting as one slot.
    QHash<const RegraDoCFe *, int> posicoes;
    // Holds the paths from the doEquipamento array, for exact-match lookup.
    QSet<QString> doEquipamento;

    Indice()
    {
        for (const RegraDoCFe &regra : regras) {
            const QString caminho = QLatin1String(regra.caminho);
            porCaminho.insert(caminho, &regra);
            // operator[] creates the sibling list the first time a parent path appears.
            QList<const RegraDoCFe *> &irmaos = filhos[pai(caminho)];
            // Example under dest: CNPJ gets 0, and CPF follows an alternative so it also gets 0.
            // xNome then gets 2, the sibling count at that point, so positions keep order but can
            // skip numbers. Under imposto no child is an alternative, so the children run from 0
            // to 6.
            const bool mesmaEscolha = regra.escolha && !irmaos.isEmpty() && irmaos.last()->escolha;
            posicoes.insert(&regra, mesmaEscolha ? posicoes.value(irmaos.last()) : irmaos.size());
            // The rule is appended only after its position is taken, so irmaos.size() is still the
            // number of earlier siblings.
            irmaos << &regra;
        }
        // The leading :: reaches the file-level array rather than the member with the same name.
        for (const char *caminho : ::doEquipamento)
            doEquipamento.insert(QLatin1String(caminho));
    }
};

const Indice &indice()
{
    // The index is built on the first call, which C++ initializes once even with concurrent
    // callers; every later access only reads it.
    static const Indice montado;
    return montado;
}

} // namespace

const RegraDoCFe *RegrasDoCFe::regra(const QString &caminho)
{
    // A path with no rule gives a null pointer, the default value from QHash::value.
    return indice().porCaminho.value(caminho);
}

const QList<const RegraDoCFe *> &RegrasDoCFe::filhos(const QString &caminhoDoPai)
{
    // An unknown parent gets this static empty list, so the returned reference stays valid after
    // return.
    static const QList<const RegraDoCFe *> nenhum;
    const auto encontrados = indice().filhos.constFind(caminhoDoPai);
    return encontrados == indice().filhos.constEnd() ? nenhum : encontrados.value();
}

int RegrasDoCFe::posicao(const RegraDoCFe *regra)
{
    // A rule not in the table also yields 0, the same as a first child, so 0 alone does not prove
    // that the rule is known.
    return indice().posicoes.value(regra);
}

bool RegrasDoCFe::preenchidoPeloEquipamento(const QString &caminho)
{
    // The path must match a listed path exactly, including case.
    return indice().doEquipamento.contains(caminho);
}
