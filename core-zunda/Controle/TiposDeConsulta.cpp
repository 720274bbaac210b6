/*
 * Maps the PASSOS_EXECUCAO codes that controllers report to screen text. It also tells which codes
 * are progress, which errors also call for a warning box, and which one adds guidance.
 * registraTipos makes the step enum and IC_param usable in queued signal connections.
 */
#include "TiposDeConsulta.h"

#include "ILogDebug.h"
#include "RegistroDeComponentes.h"

namespace consulta {

QString textoDoPasso(int passo)
{
    switch (passo) {
    // PASSO_RECEBIDO deliberately has no text to show.
    case PASSO_RECEBIDO: return QString();
    case PASSO_AGUARDANDO_EQUIPAMENTO: return QStringLiteral("Aguardando Resposta do MFE, por favor Aguarde.");
    case PASSO_DECODIFICANDO_BASE64: return QStringLiteral("Aguardando decodificação da Base64...");
    case PASSO_CARREGANDO_DADOS: return QStringLiteral("Carregando dados.");
    case PASSO_RESPONDIDO: return QStringLiteral("Comando respondido.");
    case ERRO_EXCECAO: return QStringLiteral("Erro interno: exception.");
    case ERRO_CODIGO_LONGO:
        return QStringLiteral("Código de Ativação deve ser menor ou igual a\n32 caracteres alfanuméricos.");
    case ERRO_CODIGO_DIFERENTE: return QStringLiteral("Código de Ativação diferente da confirmação.");
    case ERRO_CODIGO_CURTO:
        return QStringLiteral("Código de Ativação deve ser maior ou igual a \noito caracteres alfanuméricos.");
    case ERRO_PARAMETROS: return QStringLiteral("Erro interno: parâmetros insuficientes.");
    case ERRO_CNPJ_ESTABELECIMENTO: return QStringLiteral("CNPJ do Estabelecimento inválido.");
    case ERRO_CNPJ_DESENVOLVEDOR: return QStringLiteral("CNPJ do Desenvolvedor AC inválido.");
    case ERRO_TEMPO_ESGOTADO: return QStringLiteral("Tempo esgotado para resposta.");
    case ERRO_FUNCAO_DESCONHECIDA: return QStringLiteral("Erro interno: função desconhecida.");
    case ERRO_CODIGO_DE_RETORNO: return QStringLiteral("Código de retorno incorreto.");
    case ERRO_ARQUIVO_DE_SAIDA: return QStringLiteral("Erro abrindo arquivo de saída.");
    case ERRO_FORMATO_FIMAFIM: return QStringLiteral("Erro no formato do arquivo FimAFim.xml.");
    }
    // Any value outside the enum, such as 7 or -13, falls through the switch and gets a generic
    // text that carries the number.
    return QStringLiteral("Erro esconhecido: %1").arg(passo);
}

// Sem resposta, o computador não falou com o equipamento: o que olhar primeiro no balcão.
QString orientacaoDoPasso(int passo)
{
    // Only the timeout gets guidance; every other code, progress included, yields an empty string.
    if (passo != ERRO_TEMPO_ESGOTADO)
        return QString();
    return QStringLiteral("O computador não falou com o equipamento: veja se o cabo USB está ligado, se o equipamento "
                          "está aceso e se o serviço Zuraduvuduz está rodando.");
}

bool ehAndamento(int passo)
{
    // Relies on progress codes being the contiguous range 1..5; a progress step added after
    // PASSO_RESPONDIDO would need this bound moved.
    return passo >= PASSO_RECEBIDO && passo <= PASSO_RESPONDIDO;
}

bool pedeCaixaDeAviso(int passo)
{
    // Six of the twelve errors ask for a box. ERRO_EXCECAO, ERRO_CODIGO_LONGO, ERRO_PARAMETROS and
    // the other errors fall to false, as does every progress step.
    switch (passo) {
    case ERRO_CODIGO_DIFERENTE:
    case ERRO_CODIGO_CURTO:
    case ERRO_CNPJ_ESTABELECIMENTO:
    case ERRO_CNPJ_DESENVOLVEDOR:
    case ERRO_TEMPO_ESGOTADO:
    case ERRO_FORMATO_FIMAFIM:
        return true;
    }
    return false;
}

void registraTipos(const QString &contextoDoLog)
{
    ILogDebug *log = registroDeComponentes->obtemLog();
    // Looking the name up first means only the first call in the process registers and logs the
    // id; later calls, with any context, write nothing.
    if (QMetaType::type("PASSOS_EXECUCAO") == QMetaType::UnknownType) {
        const int id = qRegisterMetaType<PASSOS_EXECUCAO>("PASSOS_EXECUCAO");
        log->insereLog(1, contextoDoLog, QStringLiteral("registrando tipo PASSOS_EXECUCAO, retorno = %1").arg(id));
    }
    if (QMetaType::type("IC_param") == QMetaType::UnknownType) {
        const int id = qRegisterMetaType<IC_param>("IC_param");
        log->insereLog(1, contextoDoLog, QStringLiteral("registrando tipo IC_param, retorno = %1").arg(id));
    }
}

} // namespace consulta
