/*
 * Turns the equipment's status response into text in two forms. interpretaEstado builds a
 * two-column table with one row per field, labelled by its 1-based position. A field is formatted
 * by that position, and a network XML document in any field is expanded into its own rows.
 * resumoEstado needs exactly CamposDoSat fields and writes a compact summary ending with the
 * operation state. Both first write the raw response to arquivoEstado.txt and go on whether or not
 * that works.
 */
#include "InterpretadorDeEstado.h"

#include "DataDoEquipamento.h"
#include "GravacaoNoDestino.h"
#include "InterpretadorDeRede.h"
#include "LeitorDaResposta.h"
#include "TabelaDeTexto.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Rótulos das posições 1 a 58; as seguintes são "?".
const QStringList rotulos = {
    "Numero da sessão", "Código EEEEE", "Mensagem EEEEE", "Código de referência", "Mensagem da Sefaz",
    "Número de Série ", "Tipo de Lan", "IP da Lan", "MAC da Lan", "Mascara da sub-rede", "Endereço de gateway",
    "Endereço de DNS1", "Endereço de DNS2", "Status da rede", "Nível da bateria", "Memória total", "Memória usada",
    "Data hora atual", "Versão do Software Básico", "Versão do layout da tabela", "Último CF-e-SAT emitido",
    "Primeiro CF-e-SAT armazenado", "Último CF-e-SAT armazenado", "Ultima transmissão para Sefaz",
    "Última comunicação", "Emissão do certificado instalado", "Vencimento do certificado instalado",
    "Estado de operação do SAT", "Tipo de ambiente", "UF", "Nível da bateria", "Alimentação",
    "Canal de comunicação ativo", "Rede 1", "Rede 2", "Rede 3", "Rede 4", "Operadora de celular",
    "Tipo de rede celular", "Sim Card 1 (ICCID1)", "Assinante do Sim Card 1 (IMSI1)", "Sim Card 2 (ICCID2)",
    "Assinante do Sim Card 2 (IMSI2)", "Violação", "Impacto", "Endereço MAC Ethernet", "Endereço MAC Wifi",
    "IMEI do modem", "Latitude, Longitude via GPS", "Hora do último GPS", "Erro estimado do GPS",
    "Latitude, Longitude via LBS", "Hora do último LBS", "Erro estimado do LBS", "Quantidade de satélites GPS",
    "Nível do sinal celular", "Redes Wifi", "CFE pendentes"};

// Rótulos do resumo para as posições 6 a 27; a 28 tem tratamento próprio.
const QStringList rotulosDoResumo = {
    "NSERIE: ", "TIPO_LAN: ", "LAN_IP: ", "LAN_MAC: ", "LAN_MASK: ", "LAN_GW: ", "LAN_DNS_1: ", "LAN_DNS_2: ",
    "STATUS_LAN: ", "NIVEL_BATERIA: ", "MT_TOTAL: ", "MT_USADA: ", "DH_ATUAL: ", "VER_SB: ", "VER_LAYOUT: ",
    "ULTIMO_CF-E-SAT: ", "LISTA_ INICIAL: ", "LISTA_ FINAL: ", "DH_CFe: ", "DH_ULTIMA: ", "CERT_EMISSAO: ",
    "CERT_VENCIMENTO: "};

} // namespace

QString InterpretadorDeEstado::interpretaEstado(const QString &resposta)
{
    salva(resposta);
    // The header row comes first; each field then adds its own rows below it.
    QString tabela = TabelaDeTexto::linha({QStringLiteral("Nome"), QStringLiteral("Valor")});
    const QStringList campos = LeitorDaResposta(resposta).campos();
    for (int i = 0; i < campos.size(); ++i)
        tabela += linhaDoCampo(i + 1, campos.at(i));
    return tabela;
}

QString InterpretadorDeEstado::resumoEstado(const QString &resposta)
{
    salva(resposta);
    const LeitorDaResposta lida(resposta);
    const QStringList &campos = lida.campos();
    // Any other field count gives an empty summary instead of a partial one.
    if (campos.size() != LeitorDaResposta::CamposDoSat)
        return QString();

    QString resumo;
    // The first five fields share one line, each followed by "|": fields a to e give "a|b|c|d|e|".
    for (int i = 0; i < 5; ++i)
        resumo += campos.at(i) + QLatin1Char('|');
    resumo += QLatin1Char('\n');
    // Index i is field position i + 1; its label is rotulosDoResumo at i - 5, so position 6 uses
    // the first label.
    for (int i = 5; i < LeitorDaResposta::EstadoDeOperacao - 1; ++i)
        resumo += rotulosDoResumo.at(i - 5) + campos.at(i) + QLatin1Char('\n');
    // The state is read as a number here, so "01" still gets a name, unlike in the full table.
    return resumo + QStringLiteral("ESTADO_OPERACAO: ") + nomeDoBloqueio(lida.campo(LeitorDaResposta::EstadoDeOperacao));
}

// Sem o arquivo gravado, a interpretação segue do mesmo jeito.
void InterpretadorDeEstado::salva(const QString &resposta)
{
    // The error text is collected and never read.
    QString erro;
    GravacaoNoDestino::grava(QStringLiteral("arquivoEstado.txt"), resposta.toLocal8Bit(), &erro);
}

// Um documento de rede, em qualquer posição, vira as linhas dos seus elementos.
QString InterpretadorDeEstado::linhaDoCampo(int posicao, const QString &campo)
{
    // A field must hold both the XML declaration and the root tag; a network document gets the
    // configuration table and a network list gets the list table, both titled with the position's
    // label.
    if (campo.contains(QLatin1String("<?xml")) && campo.contains(QLatin1String("<config>")))
        return InterpretadorDeRede::tabelaConfiguracaoRede(rotulo(posicao), campo);
    if (campo.contains(QLatin1String("<?xml")) && campo.contains(QLatin1String("<redes>")))
        return InterpretadorDeRede::tabelaListaRedes(rotulo(posicao), campo);
    return TabelaDeTexto::linha({rotulo(posicao), valorFormatado(posicao, campo)});
}

QString InterpretadorDeEstado::rotulo(int posicao)
{
    // Positions past the end of the label list get "?".
    return posicao <= rotulos.size() ? rotulos.at(posicao - 1) : QStringLiteral("?");
}

QString InterpretadorDeEstado::valorFormatado(int posicao, const QString &campo)
{
    // The position is compared with LeitorDaResposta values, so those values are field positions;
    // unlisted positions show the field unchanged.
    switch (posicao) {
    case LeitorDaResposta::DataHoraAtual:
    case LeitorDaResposta::UltimaTransmissao:
    case LeitorDaResposta::UltimaComunicacao:
        return DataDoEquipamento::formataDataHora(campo);
    case LeitorDaResposta::EmissaoDoCertificado:
    case LeitorDaResposta::VencimentoDoCertificado:
        return DataDoEquipamento::formataData(campo);
    case LeitorDaResposta::EstadoDeOperacao:
        // "2" gives "BLOQUEIO CONTRIBUINTE (2)"; "02" or "5" gives "desconhecido (02)" or
        // "desconhecido (5)".
        return nomeDoCodigo({"DESBLOQUEADO (0)", "BLOQUEIO SEFAZ (1)", "BLOQUEIO CONTRIBUINTE (2)",
                             "BLOQUEIO AUTÔNOMO (3)", "BLOQUEIO PARA DESATIVAÇÃO (4)"},
                            campo);
    case LeitorDaResposta::TipoDeAmbiente:
        return nomeDoCodigo({"Não ativado (0)", "Produção (1)", "Testes (2)"}, campo);
    case LeitorDaResposta::Uf:
        return nomeDaUf(campo);
    case LeitorDaResposta::NivelDaBateria:
        return nomeDoCodigo({"Removida ou em falha (0)", "Baixo (1)", "Médio (2)", "Alto (3)"}, campo);
    case LeitorDaResposta::Alimentacao:
        return nomeDoCodigo({"Erro na leitura (0)", "Fonte AC (1)", "Bateria (2)", "USB (3)"}, campo);
    case LeitorDaResposta::Violacao:
    case LeitorDaResposta::Impacto:
    case LeitorDaResposta::HoraDoGps:
    case LeitorDaResposta::HoraDoLbs:
        // These event times may be zeroed when the event never happened, which horaDeEvento
        // handles.
        return horaDeEvento(campo);
    }
    return campo;
}

// O campo inteiro tem de ser o número exato: "01" não é "1".
QString InterpretadorDeEstado::nomeDoCodigo(const QStringList &nomes, const QString &campo)
{
    for (int codigo = 0; codigo < nomes.size(); ++codigo) {
        // The code is the index in nomes, and the field must equal its decimal text exactly.
        if (campo == QString::number(codigo))
            return nomes.at(codigo);
    }
    return QStringLiteral("desconhecido (%1)").arg(campo);
}

// Um evento que nunca aconteceu vem com a data zerada.
QString InterpretadorDeEstado::horaDeEvento(const QString &campo)
{
    // Only a valid date-time starting with '0' counts as "never happened"; any other text goes to
    // the normal formatter.
    if (DataDoEquipamento::ehDataHora(campo) && campo.startsWith(QLatin1Char('0')))
        return QStringLiteral("NÃO DISPONÍVEL");
    return DataDoEquipamento::formataDataHora(campo);
}

bool InterpretadorDeEstado::ufConhecida(int codigo)
{
    // True only for codes in the state table.
    return nomesDasUfs().contains(codigo);
}

QString InterpretadorDeEstado::nomeDaUf(const QString &campo)
{
    // A non-numeric or unlisted code reads as "Desativado" but keeps the raw text: "35" gives "SÃO
    // PAULO (35)" and "abc" gives "Desativado (abc)".
    const QString nome = nomesDasUfs().value(campo.toInt(nullptr, 10), QStringLiteral("Desativado"));
    return QStringLiteral("%1 (%2)").arg(nome, campo);
}

// Os códigos de estado do IBGE.
const QHash<int, QString> &InterpretadorDeEstado::nomesDasUfs()
{
    // Built once, on the first call, and shared by every later lookup.
    static const QHash<int, QString> nomes = {
        {11, "RONDÔNIA"}, {12, "ACRE"}, {13, "AMAZONAS"}, {14, "RORAIMA"}, {15, "PARÁ"}, {16, "AMAPÁ"},
        {17, "TOCANTINS"}, {21, "MARANHÃO"}, {22, "PIAUÍ"}, {23, "CEARÁ"}, {24, "RIO GRANDE DO NORTE"},
        {25, "PARAÍBA"}, {26, "PERNAMBUCO"}, {27, "ALAGOAS"}, {28, "SERGIPE"}, {29, "BAHIA"},
        {31, "MINAS GERAIS"}, {32, "ESPIRITO SANTO"}, {33, "RIO DE JANEIRO"}, {35, "SÃO PAULO"},
        {41, "PARANÁ"}, {42, "SANTA CATARINA"}, {43, "RIO GRANDE DO SUL"}, {50, "MATO GROSSO DO SUL"},
        {51, "MATO GROSSO"}, {52, "GOIÁS"}, {53, "DISTRITO FEDERAL"}};
    return nomes;
}

// O resumo lê o estado como número ("01" é o bloqueio pela Sefaz); a tabela exige o texto exato.
QString InterpretadorDeEstado::nomeDoBloqueio(const QString &campo)
{
    static const QStringList nomes = {"DESBLOQUEADO", "BLOQUEIO SEFAZ", "BLOQUEIO CONTRIBUINTE", "BLOQUEIO AUTÔNOMO",
                                      "BLOQUEIO PARA DESATIVAÇÃO"};
    // Digits only: "01" gives 1, "BLOQUEIO SEFAZ"; an empty field, a sign or a code from 5 up
    // gives "?".
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    const int codigo = numero.match(campo).hasMatch() ? campo.toInt(nullptr, 10) : -1;
    return codigo >= 0 && codigo < nomes.size() ? nomes.at(codigo) : QStringLiteral("?");
}
