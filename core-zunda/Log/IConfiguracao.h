#ifndef ICONFIGURACAO_H
#define ICONFIGURACAO_H

#include <QString>

// Parâmetros do arquivo ini do programa. Nunca é destruído por esta interface.
class IConfiguracao
{
public:
    virtual int obtemParametroInt(const QString &secao, const QString &chave, int padrao) = 0;
    virtual QString obtemParametroString(const QString &secao, const QString &chave, const QString &padrao) = 0;
    virtual void atualizaParametroString(const QString &secao, const QString &chave, const QString &valor) = 0;
};

#endif
