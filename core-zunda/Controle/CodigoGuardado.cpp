#include "CodigoGuardado.h"

#include "IConfiguracao.h"

namespace {

const QString secao = QStringLiteral("CADASTRO");
const QString chaveDoCodigo = QStringLiteral("CodigoAtivacao");
const QString chaveDaConfirmacao = QStringLiteral("ConfirmeCodigoAtivacao");

} // namespace

QString CodigoGuardado::le(IConfiguracao *ini)
{
    return ini->obtemParametroString(secao, chaveDoCodigo, QString());
}

QString CodigoGuardado::leConfirmacao(IConfiguracao *ini)
{
    return ini->obtemParametroString(secao, chaveDaConfirmacao, QString());
}

void CodigoGuardado::grava(IConfiguracao *ini, const QString &codigo, const QString &confirmacao)
{
    ini->atualizaParametroString(secao, chaveDoCodigo, codigo);
    ini->atualizaParametroString(secao, chaveDaConfirmacao, confirmacao);
}
