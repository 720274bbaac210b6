#ifndef CODIFICACAO_H
#define CODIFICACAO_H

#include <QByteArray>

namespace codificacao {

// Base64 padrão (RFC 4648, com "=").
class Codificacao
{
public:
    virtual ~Codificacao() = default;

    static QByteArray codificaBase64(const char *bytes, int tamanho);
    // Leniente: para no fim, no primeiro "=" ou no primeiro caractere fora do alfabeto.
    static QByteArray decodificaBase64(const QByteArray &texto);
};

} // namespace codificacao

#endif
