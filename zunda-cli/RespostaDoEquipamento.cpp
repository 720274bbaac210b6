/*
 * Turns the driver's text reply into the command's outcome. The field-name lists name the reply's
 * values by position, and camposDaFamilia chooses one per function family. The constructor parses
 * the text with passwords hidden, and resultado builds the printed lines and the JSON object, with
 * campos pairing each value with its name.
 */
#include "RespostaDoEquipamento.h"

#include "ContextoSefaz.h"
#include "InterpretadorDeRede.h"
#include "RejeicoesDoEquipamento.h"
#include "SondaDaPonte.h"
#include "TabelaNoTerminal.h"


// Names are matched to the reply's values by index, so their order must follow the reply's field
// order.
QStringList RespostaDoEquipamento::camposPadrao()
{
    return {"numeroSessao", "codigoRetorno", "mensagem", "codigoSefaz", "mensagemSefaz"};
}

QStringList RespostaDoEquipamento::camposComRejeicao()
{
    return {"numeroSessao", "codigoRetorno", "codigoRejeicao", "mensagem", "codigoSefaz", "mensagemSefaz"};
}

QStringList RespostaDoEquipamento::camposDeVenda()
{
    return camposComRejeicao()
           + QStringList{"arquivoCFeSAT", "timeStamp", "chaveConsulta", "valorTotalCFe", "CPFCNPJValue",
                         "assinaturaQRCODE"};
}

QStringList RespostaDoEquipamento::camposDoFimAFim()
{
    return camposPadrao() + QStringList{"arquivoCFeBase64", "timeStamp", "numDocFiscal", "chaveConsulta"};
}

QStringList RespostaDoEquipamento::camposDoEstado()
{
    return camposPadrao()
           + QStringList{"NSERIE", "TIPO_LAN", "LAN_IP", "LAN_MAC", "LAN_MASK", "LAN_GW", "LAN_DNS_1", "LAN_DNS_2",
                         "STATUS_LAN", "NIVEL_BATERIA", "MT_TOTAL", "MT_USADA", "DH_ATUAL", "VER_SB", "VER_LAYOUT",
                         "ULTIMO_CF_E_SAT", "LISTA_INICIAL", "LISTA_FINAL", "DH_CFE", "DH_ULTIMA", "CERT_EMISSAO",
                         "CERT_VENCIMENTO", "ESTADO_OPERACAO",
                         // O estado estendido do MF-e.
                         "TIPO_AMBIENTE", "UF", "NIVEL_BATERIA_MFE", "ALIMENTACAO", "CANAL_ATIVO", "REDE_1",
                         "REDE_2", "REDE_3", "REDE_4", "OPERADORA", "TIPO_REDE_CELULAR", "ICCID1", "IMSI1",
                         "ICCID2", "IMSI2", "VIOLACAO", "IMPACTO", "MAC_ETHERNET", "MAC_WIFI", "IMEI", "GPS",
                         "HORA_GPS", "ERRO_GPS", "LBS", "HORA_LBS", "ERRO_LBS", "SATELITES_GPS", "SINAL_CELULAR",
                         "REDES_WIFI", "CFE_PENDENTES"};
}

QStringList RespostaDoEquipamento::camposDoLog()
{
    return camposPadrao() + QStringList{"log"};
}

QStringList RespostaDoEquipamento::camposDaAtivacao()
{
    return camposPadrao() + QStringList{"csr"};
}

QStringList RespostaDoEquipamento::camposDaFamilia(const QString &familia)
{
    // A family that is not a number becomes 0 and, like any unlisted family, gets the standard
    // five names; families 6 and 7 share the sale list of twelve names.
    switch (familia.toInt()) {
    case 4: return camposDaAtivacao();
    case 6:
    case 7: return camposDeVenda();
    case 9: return camposDoFimAFim();
    case 10: return camposDoEstado();
    case 13: return camposComRejeicao();
    case 15: return camposDoLog();
    default: return camposPadrao();
    }
}

// Passwords are hidden before parsing, so the lines and JSON built from the parsed reply do not
// show them.
RespostaDoEquipamento::RespostaDoEquipamento(const QString &texto, const QStringList &nomes)
    : m_lida(InterpretadorDeRede::escondeSenhas(texto))
    , m_nomes(nomes)
{
}

ResultadoDoComando RespostaDoEquipamento::resultado() const
{
    // An empty reply means the driver said nothing; the reason comes from the bridge probe rather
    // than from the reply.
    if (texto().isEmpty())
        return ResultadoDoComando::semResposta(SondaDaPonte::motivoDoSilencio());
    if (semBiblioteca()) {
        // The library paths that were tried are appended only when there are any, joined with ";
        // ".
        const QStringList tentadas = ContextoSefaz::instancia().driver().tentativasQueFalharam();
        return ResultadoDoComando::semResposta(
            QStringLiteral("biblioteca do driver não carregada: %1").arg(texto().simplified())
            + (tentadas.isEmpty() ? QString() : QStringLiteral(" (tentadas: %1)").arg(tentadas.join(QStringLiteral("; ")))));
    }
    ResultadoDoComando resultado;
    resultado.saida = aceita() ? ResultadoDoComando::Aceito : ResultadoDoComando::Recusado;
    QString linha = codigo();
    const QString rejeicao = m_lida.codigoDeRejeicao();
    // Only a content refusal adds the rejection code, giving "code - rejection - message" instead
    // of "code - message".
    if (m_lida.recusaDeConteudo())
        linha += QStringLiteral(" - ") + rejeicao;
    resultado.linhas << linha + QStringLiteral(" - ") + mensagem();
    // A rejection also gets an explanation, wrapped at the terminal width for the printed lines
    // and kept whole in the JSON.
    if (m_lida.rejeitada()) {
        const QString explicacao = RejeicoesDoEquipamento::explicacao(rejeicao);
        resultado.linhas << TabelaNoTerminal::quebra(explicacao, TabelaNoTerminal::largura);
        resultado.json.insert(QStringLiteral("explicacaoDaRejeicao"), explicacao);
    }
    resultado.json.insert(QStringLiteral("codigoRetorno"), codigo());
    resultado.json.insert(QStringLiteral("mensagem"), mensagem());
    resultado.json.insert(QStringLiteral("campos"), campos());
    return resultado;
}

QJsonObject RespostaDoEquipamento::campos() const
{
    QJsonObject objeto;
    const QStringList &valores = m_lida.campos();
    // Values beyond the known names get 1-based fallback names: with five names and seven values,
    // the last two become campo6 and campo7; names without values are left out.
    for (int i = 0; i < valores.size(); ++i)
        objeto.insert(i < m_nomes.size() ? m_nomes.at(i) : QStringLiteral("campo%1").arg(i + 1), valores.at(i));
    return objeto;
}
