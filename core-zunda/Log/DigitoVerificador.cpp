/*
 * Computes check digits for CNPJ, access keys, CPF and GTIN. Each check first uses soAlgarismos to
 * confirm the exact length and that every character is a digit.
 */
#include "DigitoVerificador.h"

#include <QRegularExpression>

int digitoModulo11(const QString &algarismos)
{
    int soma = 0;
    int peso = 2;
    for (int i = algarismos.size() - 1; i >= 0; --i) {
        soma += algarismos.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // For example, "123" gives 3·2 + 2·3 + 1·4 = 16, remainder 5, so the digit is 6.
    return resto < 2 ? 0 : 11 - resto;
}

namespace {

// Pesos de 2 em diante, sem recomeçar: o do CPF.
int digitoDoCpf(const QString &algarismos)
{
    int soma = 0;
    for (int i = 0; i < algarismos.size(); ++i)
        soma += algarismos.at(i).digitValue() * (algarismos.size() + 1 - i);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool DigitoVerificador::soAlgarismos(const QString &texto, int tamanho)
{
    static const QRegularExpression algarismos(QStringLiteral("^[0-9]*$"));
    // The pattern also matches an empty string, so the length test decides that case.
    return texto.size() == tamanho && algarismos.match(texto).hasMatch();
}

bool DigitoVerificador::cnpjConfere(const QString &cnpj)
{
    return soAlgarismos(cnpj, 14) && digitoModulo11(cnpj.left(12)) == cnpj.at(12).digitValue()
           && digitoModulo11(cnpj.left(13)) == cnpj.at(13).digitValue();
}

bool DigitoVerificador::cpfConfere(const QString &cpf)
{
    return soAlgarismos(cpf, 11) && digitoDoCpf(cpf.left(9)) == cpf.at(9).digitValue()
           && digitoDoCpf(cpf.left(10)) == cpf.at(10).digitValue();
}

bool DigitoVerificador::gtinConfere(const QString &gtin)
{
    const int tamanho = gtin.size();
    if (!(tamanho == 8 || (tamanho >= 12 && tamanho <= 14)) || !soAlgarismos(gtin, tamanho))
        return false;
    int soma = 0;
    // For example, "96385074": 7·3 + 0 + 5·3 + 8 + 3·3 + 6 + 9·3 = 86, and (10 − 6) % 10 = 4
    // matches the last digit.
    for (int i = tamanho - 2, peso = 3; i >= 0; --i, peso = 4 - peso)
        soma += gtin.at(i).digitValue() * peso;
    return (10 - soma % 10) % 10 == gtin.at(tamanho - 1).digitValue();
}

bool DigitoVerificador::formatoDaChaveDeAcesso(const QString &chaveComPrefixo)
{
    return chaveComPrefixo.startsWith(QLatin1String("CFe")) && soAlgarismos(chaveComPrefixo.mid(3), 44);
}

bool DigitoVerificador::chaveDeAcessoConfere(const QString &chaveComPrefixo)
{
    // Position 46 is the last of the 44 digits after "CFe". The other 43 digits feed the sum.
    return formatoDaChaveDeAcesso(chaveComPrefixo)
           && digitoModulo11(chaveComPrefixo.mid(3, 43)) == chaveComPrefixo.at(46).digitValue();
}
