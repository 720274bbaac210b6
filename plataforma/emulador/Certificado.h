#ifndef CERTIFICADO_H
#define CERTIFICADO_H

#include <QString>

// O que o equipamento troca com a autoridade certificadora na ativação.
class Certificado
{
public:
    // Base64 de um pedido de certificado em PEM. O conteúdo tem a forma de um pedido, mas não é
    // assinado por chave alguma: o emulador não gera chaves.
    static QString pedidoSimulado(const QString &identidade);
    // Um bloco PEM "CERTIFICATE" bem formado: base64 válido de uma estrutura DER (SEQUENCE).
    static bool pemValido(const QString &texto);
};

#endif
