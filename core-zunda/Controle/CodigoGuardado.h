#ifndef CODIGOGUARDADO_H
#define CODIGOGUARDADO_H

#include <QString>

class IConfiguracao;

// O código de ativação que o programa guarda no ini, seção "CADASTRO".
class CodigoGuardado
{
public:
    static QString le(IConfiguracao *ini);            // o código em claro ("" quando não há)
    static QString leConfirmacao(IConfiguracao *ini);
    static void grava(IConfiguracao *ini, const QString &codigo, const QString &confirmacao);
};

#endif
