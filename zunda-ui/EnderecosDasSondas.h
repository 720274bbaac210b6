#ifndef ENDERECOSDASSONDAS_H
#define ENDERECOSDASSONDAS_H

#include <QString>

// Onde as sondas de alcance batem. Padrões públicos; o ini (seção "SONDAS") e,
// acima dele, as variáveis ZUNDA_NTP (host:porta) e ZUNDA_SEFAZ_URL mudam o destino.
struct EnderecosDasSondas
{
    QString servidorNtp;
    quint16 portaNtp = 123;
    QString urlSefaz;

    static EnderecosDasSondas configurados();
};

#endif
