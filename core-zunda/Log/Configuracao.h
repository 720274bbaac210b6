/*
 * Declares an INI-backed configuration whose file sits in the profile's directory under the
 * profile's INI name. Reads return the given default when a key is absent, which is detected by
 * comparing with a private marker value. Writes create a new file readable only by its owner, and
 * tighten permissions before storing secret keys.
 */
#ifndef CONFIGURACAO_H
#define CONFIGURACAO_H

#include "IConfiguracao.h"
#include "PerfilDeExecucao.h"

#include <QSettings>
#include <QVariant>

class Configuracao : public IConfiguracao
{
public:
    explicit Configuracao(const PerfilDeExecucao &perfil);

    int obtemParametroInt(const QString &secao, const QString &chave, int padrao) override;
    QString obtemParametroString(const QString &secao, const QString &chave, const QString &padrao) override;
    void atualizaParametroString(const QString &secao, const QString &chave, const QString &valor) override;
    void atualizaParametros(const QString &secao, const QList<QPair<QString, QString>> &valores) override;

    QString caminho() const { return m_caminho; }

private:
    QVariant obtemParametro(const QString &secao, const QString &chave, const QVariant &padrao);
    void criaArquivoSoDoDono();
    void deixaSoDoDono();

    QString m_caminho;
    QSettings m_settings;
    /* Returned by QSettings for a missing key, which separates "absent" from a stored empty value. */
    const QVariant m_marcaDeAusente;
};

#endif
