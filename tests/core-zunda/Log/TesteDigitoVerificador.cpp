/*
 * Table-driven test of the check-digit validators for CNPJ, CPF, GTIN and access keys. Each row
 * gives a kind, a candidate string and the expected verdict, and the helper sends the kind to the
 * matching DigitoVerificador function. The rows mix valid values with a changed check digit, a
 * wrong length or a non-digit character, so each validator has to reject on length and characters
 * as well as on the digit arithmetic.
 */
#include "TesteDigitoVerificador.h"

#include "DigitoVerificador.h"

#include <QtTest>

namespace {

enum Tipo { Cnpj, Cpf, Gtin, Chave };

// Maps the int column back to a validator; any value other than the first three falls to
// chaveDeAcessoConfere, so an unknown kind would be checked as an access key.
bool confere(int tipo, const QString &valor)
{
    switch (tipo) {
    case Cnpj: return DigitoVerificador::cnpjConfere(valor);
    case Cpf: return DigitoVerificador::cpfConfere(valor);
    case Gtin: return DigitoVerificador::gtinConfere(valor);
    default: return DigitoVerificador::chaveDeAcessoConfere(valor);
    }
}

} // namespace


void TesteDigitoVerificador::confere_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("confere");

    QTest::newRow("CNPJ") << int(Cnpj) << "11222333000181" << true;
    // Os restos 0 e 1 dão dígito 0.
    QTest::newRow("CNPJ com dígitos zero") << int(Cnpj) << "61099008000141" << true;
    QTest::newRow("CNPJ, segundo dígito") << int(Cnpj) << "11222333000182" << false;
    QTest::newRow("CNPJ, primeiro dígito") << int(Cnpj) << "11222333000171" << false;
    QTest::newRow("CNPJ com 13 algarismos") << int(Cnpj) << "1122233300018" << false;
    QTest::newRow("CNPJ com letra") << int(Cnpj) << "1122233300018a" << false;
    QTest::newRow("CPF") << int(Cpf) << "12345678909" << true;
    QTest::newRow("CPF com resto 1") << int(Cpf) << "11144477735" << true;
    QTest::newRow("CPF, segundo dígito") << int(Cpf) << "12345678900" << false;
    QTest::newRow("CPF com 12 algarismos") << int(Cpf) << "123456789091" << false;
    QTest::newRow("GTIN-13") << int(Gtin) << "7891000315507" << true;
    QTest::newRow("GTIN-13 errado") << int(Gtin) << "7891000315508" << false;
    // The rows accept GTINs of 8, 12, 13 and 14 digits and reject 10, so the length must fall
    // within that set.
    QTest::newRow("GTIN-8") << int(Gtin) << "96385074" << true;
    QTest::newRow("GTIN-12") << int(Gtin) << "036000291452" << true;
    QTest::newRow("GTIN-14") << int(Gtin) << "17891000315504" << true;
    QTest::newRow("GTIN de 10 algarismos") << int(Gtin) << "7891000315" << false;
    // The access key is the prefix CFe followed by 44 digits; dropping the prefix or one digit
    // must fail.
    QTest::newRow("chave") << int(Chave) << "CFe35261261099008000141599000040190000421234568" << true;
    QTest::newRow("chave com dígito errado") << int(Chave) << "CFe35261261099008000141599000040190000421234567" << false;
    QTest::newRow("chave sem CFe") << int(Chave) << "35261261099008000141599000040190000421234568" << false;
    QTest::newRow("chave com 43 algarismos") << int(Chave) << "CFe3526126109900800014159900004019000042123456" << false;
}

void TesteDigitoVerificador::confere()
{
    QFETCH(int, tipo);
    QFETCH(QString, valor);
    QFETCH(bool, confere);
    // The leading :: picks the namespace helper, because the local bool named confere made by
    // QFETCH hides that name.
    QCOMPARE(::confere(tipo, valor), confere);
}
