#ifndef CODIGOGUARDADO_H
#define CODIGOGUARDADO_H

#include <QString>

class IConfiguracao;

// O código de ativação guardado no ini do programa ([CADASTRO] "CodigoAtivacao" e
// "ConfirmeCodigoAtivacao"), cifrado, com a chave da cifra ao lado na mesma seção. Um valor em
// claro deixado por uma versão anterior é lido uma vez e regravado cifrado.
class CodigoGuardado
{
public:
    // O código em claro ("" quando não há).
    static QString le(IConfiguracao *ini);
    static QString leConfirmacao(IConfiguracao *ini);
    static void grava(IConfiguracao *ini, const QString &codigo, const QString &confirmacao);
};

#endif
