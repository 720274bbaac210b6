/*
 * Strips CNPJ punctuation and leaves the check digits to DigitoVerificador.
 */
#include "Cnpj.h"

#include "DigitoVerificador.h"

#include <QRegularExpression>

QString Cnpj::semPontuacao(const QString &cnpj)
{
    // Only '.', '/' and '-' are removed; spaces and other characters stay.
    static const QRegularExpression pontuacao(QStringLiteral("[./-]"));
    return QString(cnpj).remove(pontuacao);
}

bool Cnpj::valido(const QString &cnpj)
{
    return DigitoVerificador::cnpjConfere(cnpj);
}
