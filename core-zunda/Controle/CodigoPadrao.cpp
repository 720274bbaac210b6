/*
 * Returns [CADASTRO] CodigoPadrao from the program ini, and falls back to the built-in value when
 * the registry, the configuration or the key is missing.
 */
#include "CodigoPadrao.h"

#include "IConfiguracao.h"
#include "RegistroDeComponentes.h"

QString codigoPadraoDoModulo()
{
    static const QString deFabrica = QStringLiteral("57213864");
    IConfiguracao *ini = registroDeComponentes ? registroDeComponentes->obtemConfiguracao() : nullptr;
    return ini ? ini->obtemParametroString(QStringLiteral("CADASTRO"), QStringLiteral("CodigoPadrao"), deFabrica) : deFabrica;
}
