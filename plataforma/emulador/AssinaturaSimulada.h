#ifndef ASSINATURASIMULADA_H
#define ASSINATURASIMULADA_H

#include <QDomElement>
#include <QString>

// Assinaturas com a forma das verdadeiras (256 bytes, 344 caracteres em base64), derivadas do
// conteúdo por resumos SHA-256: o emulador não tem a chave privada de um equipamento real.
class AssinaturaSimulada
{
public:
    static QString de(const QByteArray &conteudo);
    // Elemento Signature envelopado, com o resumo de `conteudo` e a referência ao Id assinado.
    static QDomElement envelopada(QDomDocument &documento, const QString &id, const QByteArray &conteudo,
                                  const QString &numeroDeSerie);
};

#endif
