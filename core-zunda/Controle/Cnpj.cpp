#include "Cnpj.h"

#include "DigitoVerificador.h"

#include <QRegularExpression>

QString Cnpj::semPontuacao(const QString &cnpj)
{
    static const QRegularExpression pontuacao(QStringLiteral("[./-]"));
    return QString(cnpj).remove(pontuacao);
}

bool Cnpj::valido(const QString &cnpj)
{
    static const QRegularExpression catorzeAlgarismos(QStringLiteral("^[0-9]{14}$"));
    return catorzeAlgarismos.match(cnpj).hasMatch() && digitoModulo11(cnpj.left(12)) == cnpj.at(12).digitValue()
           && digitoModulo11(cnpj.left(13)) == cnpj.at(13).digitValue();
}
