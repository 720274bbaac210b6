#include "DataDoEquipamento.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

bool DataDoEquipamento::ehDataHora(const QString &campo)
{
    static const QRegularExpression quatorzeDigitos(QStringLiteral("^[0-9]{14}$"));
    return quatorzeDigitos.match(campo).hasMatch();
}

namespace {

// Os algarismos viram números direto: as conversões de texto com formato do Qt passam pelo
// horário local, que consulta o fuso no sistema a cada chamada e pesa num log de cem mil linhas.
int numero(const QString &campo, int inicio, int tamanho)
{
    return campo.midRef(inicio, tamanho).toInt();
}

QString doisDigitos(int valor)
{
    return QString::number(valor).rightJustified(2, QLatin1Char('0'));
}

QString dataMostrada(const QDate &data)
{
    return doisDigitos(data.day()) + QLatin1Char('/') + doisDigitos(data.month()) + QLatin1Char('/')
        + QString::number(data.year()).rightJustified(4, QLatin1Char('0'));
}

QDate dataDosDigitos(const QString &campo)
{
    return QDate(numero(campo, 0, 4), numero(campo, 4, 2), numero(campo, 6, 2));
}

} // namespace

// Data e hora lidas em separado: sem fuso, uma hora que não existe no horário local continua válida.
QString DataDoEquipamento::formataDataHora(const QString &campo)
{
    if (!ehDataHora(campo))
        return campo;
    const QDate data = dataDosDigitos(campo);
    const int horas = numero(campo, 8, 2);
    const int minutos = numero(campo, 10, 2);
    const int segundos = numero(campo, 12, 2);
    if (!data.isValid() || !QTime::isValid(horas, minutos, segundos))
        return campo;
    return dataMostrada(data) + QLatin1Char(' ') + doisDigitos(horas) + QLatin1Char(':') + doisDigitos(minutos)
        + QLatin1Char(':') + doisDigitos(segundos);
}

QString DataDoEquipamento::formataData(const QString &campo)
{
    static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
    if (!oitoDigitos.match(campo).hasMatch())
        return campo;
    const QDate data = dataDosDigitos(campo);
    return data.isValid() ? dataMostrada(data) : campo;
}
