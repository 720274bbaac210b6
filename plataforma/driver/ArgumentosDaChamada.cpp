/*
 * Encodes a list of byte arguments as length-prefixed fields and parses them back; since each
 * field carries its size, arguments may contain ':', ',' or zero bytes. Example: {"42","a,b"}
 * becomes "2:42,3:a,b,". Any malformed field rejects the whole body.
 */
#include "ArgumentosDaChamada.h"

QByteArray ArgumentosDaChamada::codifica(const QList<QByteArray> &argumentos)
{
    QByteArray corpo;
    for (const QByteArray &argumento : argumentos) {
        corpo += QByteArray::number(argumento.size());
        corpo += ':';
        corpo += argumento;
        corpo += ',';
    }
    return corpo;
}

bool ArgumentosDaChamada::decodifica(const QByteArray &corpo, QList<QByteArray> *argumentos)
{
    argumentos->clear();
    int posicao = 0;
    while (posicao < corpo.size()) {
        const int doisPontos = corpo.indexOf(':', posicao);
        const QByteArray tamanhoTexto = corpo.mid(posicao, doisPontos - posicao);
        // A missing colon makes indexOf return -1, which fails here. Sizes are limited to ten
        // digits, so they fit in qint64, and a size running past the body fails the end check
        // below.
        bool ok = doisPontos > posicao && tamanhoTexto.size() <= 10;
        for (char c : tamanhoTexto)
            ok = ok && c >= '0' && c <= '9';
        const qint64 tamanho = ok ? tamanhoTexto.toLongLong() : -1;
        const qint64 fim = qint64(doisPontos) + 1 + tamanho;
        if (!ok || fim >= corpo.size() || corpo.at(int(fim)) != ',') {
            argumentos->clear();
            return false;
        }
        argumentos->append(corpo.mid(doisPontos + 1, int(tamanho)));
        posicao = int(fim) + 1;
    }
    return true;
}
