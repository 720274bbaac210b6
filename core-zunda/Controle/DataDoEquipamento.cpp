#include "DataDoEquipamento.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

bool DataDoEquipamento::ehDataHora(const QString &campo)
{
    static const QRegularExpression quatorzeDigitos(QStringLiteral("^[0-9]{14}$"));
    return quatorzeDigitos.match(campo).hasMatch();
}

// Data e hora lidas em separado: sem fuso, uma hora que não existe no horário local continua válida.
QString DataDoEquipamento::formataDataHora(const QString &campo)
{
    if (!ehDataHora(campo))
        return campo;
    const QDate data = QDate::fromString(campo.left(8), QStringLiteral("yyyyMMdd"));
    const QTime hora = QTime::fromString(campo.mid(8), QStringLiteral("hhmmss"));
    if (!data.isValid() || !hora.isValid())
        return campo;
    return data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + hora.toString(QStringLiteral("hh:mm:ss"));
}

QString DataDoEquipamento::formataData(const QString &campo)
{
    static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
    if (!oitoDigitos.match(campo).hasMatch())
        return campo;
    const QDate data = QDate::fromString(campo, QStringLiteral("yyyyMMdd"));
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : campo;
}
