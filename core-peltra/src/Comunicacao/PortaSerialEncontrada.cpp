/*
 * Decides by USB ids and description whether a port belongs to the device, and words the refusals
 * for the log.
 */
#include "PortaSerialEncontrada.h"

#include <QRegularExpression>

namespace {

const QString nomeDoEquipamento = QStringLiteral("Gadget Serial");

// Four lowercase hex digits, zero-padded, or four dashes when the id is absent.
QString hexa(bool tem, quint16 id)
{
    return tem ? QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')) : QStringLiteral("----");
}

} // namespace

bool PortaSerialEncontrada::descricaoDoEquipamento(const QString &descricao, RegraDaDescricao regra)
{
    if (regra == RegraDaDescricao::Exata)
        return descricao == nomeDoEquipamento;
    // Accepts the bare name, or the name plus a space and a dotted version with optional v, e.g.
    // "Gadget Serial v2.4" or "Gadget Serial 3"; "Gadget Serial-x" fails.
    static const QRegularExpression comVersao(QStringLiteral("^Gadget Serial( v?[0-9]+(\\.[0-9]+)*)?$"));
    return comVersao.match(descricao).hasMatch();
}

// Checks run in order: ids present, vendor, product, description, then busy. Only the first
// failure is reported, so a matching port that is busy reports just that.
QString PortaSerialEncontrada::motivoDaRecusa(RegraDaDescricao regra) const
{
    if (!temIdFabricante || !temIdProduto)
        return QStringLiteral("não é um dispositivo USB");
    if (idFabricante != fabricanteDoEquipamento)
        return QStringLiteral("fabricante USB %1, o do equipamento é 0525").arg(hexa(true, idFabricante));
    if (idProduto != produtoDoEquipamento)
        return QStringLiteral("produto USB %1, o do equipamento é a4a6").arg(hexa(true, idProduto));
    if (!descricaoDoEquipamento(descricao, regra))
        return QStringLiteral("descrição \"%1\", a do equipamento é \"%2\"%3")
            .arg(descricao, nomeDoEquipamento,
                 regra == RegraDaDescricao::ComVersao ? QStringLiteral(" (com ou sem versão)") : QString());
    if (ocupada)
        return QStringLiteral("ocupada por outro programa");
    return QString();
}

QString PortaSerialEncontrada::paraLog() const
{
    return QStringLiteral("%1 (\"%2\", %3:%4%5)")
        .arg(localizacao, descricao, hexa(temIdFabricante, idFabricante), hexa(temIdProduto, idProduto),
             ocupada ? QStringLiteral(", ocupada") : QString());
}
