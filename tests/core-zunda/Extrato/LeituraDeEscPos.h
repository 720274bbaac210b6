#ifndef LEITURADEESCPOS_H
#define LEITURADEESCPOS_H

#include <QByteArray>
#include <QString>
#include <QVector>

// Os comandos de impressora térmica lidos de volta como a impressora os entenderia: linhas de
// texto com a fonte em que saem, os dados dos códigos de barras e QR codes, e se o fluxo acaba
// num corte. Um comando que a impressora não conhece fica em `erro`.
struct LeituraDeEscPos
{
    struct Linha
    {
        QByteArray texto;
        bool condensada = false;
        bool negrito = false;
    };

    QVector<Linha> linhas;
    QVector<QByteArray> code128; // algarismos
    QVector<QByteArray> qrCodes;
    QVector<char> niveisDoQrCode; // correção de erro de cada QR code: '0' L, '1' M, '2' Q, '3' H
    int paginaDeCodigo = -1;
    bool terminaComCorte = false;
    QString erro;

    static LeituraDeEscPos de(const QByteArray &bytes);
    // Texto das linhas (na página CP850 ou CP860 lida) juntas por "\n".
    QString texto() const;
};

#endif
