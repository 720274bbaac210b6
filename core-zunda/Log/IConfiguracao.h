#ifndef ICONFIGURACAO_H
#define ICONFIGURACAO_H

#include <QList>
#include <QPair>
#include <QString>

// Parâmetros do arquivo ini do programa. Nunca é destruído por esta interface.
class IConfiguracao
{
public:
    virtual int obtemParametroInt(const QString &secao, const QString &chave, int padrao) = 0;
    virtual QString obtemParametroString(const QString &secao, const QString &chave, const QString &padrao) = 0;
    virtual void atualizaParametroString(const QString &secao, const QString &chave, const QString &valor) = 0;
    // Os valores que só valem juntos: uma gravação só do arquivo, que uma interrupção deixa com
    // todos os antigos ou todos os novos.
    virtual void atualizaParametros(const QString &secao, const QList<QPair<QString, QString>> &valores) = 0;
};

#endif
