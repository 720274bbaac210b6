/*
 * Parses an ESC/POS byte stream back into what a printer would show: text lines with bold and
 * condensed flags, the code page, Code 128 contents, QR payloads and error-correction levels, and
 * whether the stream ends with a cut. Any unknown command or stray control byte sets erro and
 * stops the parse. texto then decodes the lines with the selected code page.
 */
#include "LeituraDeEscPos.h"

#include <QTextCodec>

namespace {

const char ESC = 0x1b;
const char GS = 0x1d;
const char LF = 0x0a;

} // namespace

LeituraDeEscPos LeituraDeEscPos::de(const QByteArray &bytes)
{
    LeituraDeEscPos lido;
    Linha atual;
    bool condensada = false, negrito = false;
    // Reads past the end return -1, so truncated commands do not index out of range.
    auto byte = [&](int i) { return i < bytes.size() ? quint8(bytes.at(i)) : -1; };
    int i = 0;
    while (i < bytes.size() && lido.erro.isEmpty()) {
        const char c = bytes.at(i);
        // The flag is reset on every step, so only a cut that is the very last command counts.
        lido.terminaComCorte = false;
        if (c == LF) {
            // A line takes the bold and condensed flags that are in force when its LF arrives.
            atual.condensada = condensada;
            atual.negrito = negrito;
            lido.linhas << atual;
            atual = Linha();
            ++i;
        } else if (c == ESC) {
            const int comando = byte(i + 1);
            if (comando == '@')
                i += 2;
            else if (comando == 't' || comando == 'a' || comando == 'd' || comando == 'E' || comando == 'M') {
                if (comando == 't')
                    lido.paginaDeCodigo = byte(i + 2);
                if (comando == 'E')
                    negrito = byte(i + 2) == 1;
                if (comando == 'M')
                    condensada = byte(i + 2) == 1;
                i += 3;
            } else
                lido.erro = QStringLiteral("ESC %1 desconhecido na posição %2").arg(comando).arg(i);
        } else if (c == GS) {
            const int comando = byte(i + 1);
            if (comando == 'V') {
                // A mode byte of 65 or more is followed by one extra byte, so the command takes 4
                // bytes instead of 3.
                i += byte(i + 2) >= 65 ? 4 : 3;
                lido.terminaComCorte = i >= bytes.size();
            } else if (comando == 'h' || comando == 'w' || comando == 'H')
                i += 3;
            else if (comando == 'k' && byte(i + 2) == 73) {
                const int n = byte(i + 3);
                const QByteArray dados = bytes.mid(i + 4, n);
                if (!dados.startsWith("{C"))
                    lido.erro = QStringLiteral("Code 128 sem o subconjunto C");
                QByteArray algarismos;
                // Each byte after {C becomes two decimal digits, so bytes 12, 34 and 5 give
                // 123405.
                for (int j = 2; j < dados.size(); ++j)
                    algarismos += QByteArray::number(quint8(dados.at(j))).rightJustified(2, '0');
                lido.code128 << algarismos;
                i += 4 + n;
            } else if (comando == '(' && byte(i + 2) == 'k') {
                // The length is little-endian over two bytes: 0x05 0x01 gives 5 + 256 = 261
                // parameter bytes.
                const int n = byte(i + 3) + 256 * byte(i + 4);
                const QByteArray parametros = bytes.mid(i + 5, n);
                if (parametros.size() >= 3 && parametros.at(1) == 'P')
                    lido.qrCodes << parametros.mid(3);
                if (parametros.size() == 3 && parametros.at(1) == 'E')
                    lido.niveisDoQrCode << parametros.at(2);
                i += 5 + n;
            } else
                lido.erro = QStringLiteral("GS %1 desconhecido na posição %2").arg(comando).arg(i);
        } else if (quint8(c) < 0x20) {
            lido.erro = QStringLiteral("byte de controle %1 na posição %2").arg(int(c)).arg(i);
        } else {
            // Bytes from 0x20 up, including 0x80 and above after the quint8 cast, are kept raw and
            // decoded later by texto.
            atual.texto += c;
            ++i;
        }
    }
    return lido;
}

QString LeituraDeEscPos::texto() const
{
    // Code page 3 selects IBM860 and any other value selects IBM850; if Qt has no such codec, the
    // bytes are read as Latin-1.
    QTextCodec *codec = QTextCodec::codecForName(paginaDeCodigo == 3 ? "IBM860" : "IBM850");
    QStringList textos;
    for (const Linha &linha : linhas)
        textos << (codec ? codec->toUnicode(linha.texto) : QString::fromLatin1(linha.texto));
    return textos.join(QLatin1Char('\n'));
}
