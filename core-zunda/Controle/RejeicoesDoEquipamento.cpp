/*
 * Maps four-digit rejection codes to fixed Portuguese explanations. The table is built once, on
 * first use. significado returns the bare meaning, and explicacao prefixes the code.
 */
#include "RejeicoesDoEquipamento.h"

#include <QHash>

namespace {

const QHash<QString, QString> &tabela()
{
    static const QHash<QString, QString> significados = {
        {QStringLiteral("1999"), QStringLiteral("o conteúdo do XML foi recusado (campo faltando ou fora do formato, "
                                                "CNPJ do emitente ou vinculação diferentes dos do equipamento)")},
        {QStringLiteral("1412"), QStringLiteral("a chave não é a da última venda, ou a venda tem mais de 30 minutos")},
        {QStringLiteral("1218"), QStringLiteral("a venda já foi cancelada")},
        {QStringLiteral("1232"), QStringLiteral("o documento do consumidor no cancelamento difere do da venda")},
        {QStringLiteral("1233"), QStringLiteral("o cancelamento traz documento do consumidor e a venda não teve")},
        {QStringLiteral("1270"), QStringLiteral("a chave no arquivo de cancelamento (chCanc) difere da chave informada")},
    };
    return significados;
}

} // namespace

QString RejeicoesDoEquipamento::significado(const QString &codigo)
{
    // An unknown code yields an empty string.
    return tabela().value(codigo);
}

QString RejeicoesDoEquipamento::explicacao(const QString &codigo)
{
    const QString texto = significado(codigo);
    // Unknown codes stay empty rather than showing a bare code. For example, "1218" gives "1218: a
    // venda já foi cancelada".
    return texto.isEmpty() ? QString() : codigo + QStringLiteral(": ") + texto;
}
