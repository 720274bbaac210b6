/*
 * Turns digits or bytes into barcode rectangles through libzint's vector output. Both code128 and
 * qrCode go through gera, which sets the symbology and options, encodes, and scales every
 * rectangle to fractions of the vector size. Failures are not thrown: they leave a message in
 * m_erro, which valido() tests. qrCode uses that check to retry at level L.
 */
#include "CodigoDeBarras.h"

#include <zint.h>

#include <memory>

namespace {

// Níveis de correção de erro do QR code na numeração da libzint.
constexpr int correcaoDeErroL = 1;
constexpr int correcaoDeErroM = 2;

// Deleter that frees the zint symbol on every return path of gera.
struct ApagaSimbolo
{
    void operator()(zint_symbol *simbolo) const { ZBarcode_Delete(simbolo); }
};

} // namespace

CodigoDeBarras CodigoDeBarras::code128(const QString &algarismos)
{
    // Passes 0 as the correction level; gera sets option_1 only for QR codes.
    return gera(Tipo::Code128, algarismos.toLatin1(), 0);
}

CodigoDeBarras CodigoDeBarras::qrCode(const QByteArray &conteudo)
{
    const CodigoDeBarras comM = gera(Tipo::QrCode, conteudo, correcaoDeErroM);
    // Um conteúdo longo demais para o nível M ainda pode caber no L.
    return comM.valido() ? comM : gera(Tipo::QrCode, conteudo, correcaoDeErroL);
}

CodigoDeBarras CodigoDeBarras::gera(Tipo tipo, const QByteArray &dados, int correcao)
{
    CodigoDeBarras codigo;
    codigo.m_tipo = tipo;
    // Only level L is flagged, so a QR code at M and every Code 128 report correcaoBaixa as false.
    codigo.m_correcaoBaixa = correcao == correcaoDeErroL;
    codigo.m_dados = dados;
    std::unique_ptr<zint_symbol, ApagaSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo) {
        codigo.m_erro = QStringLiteral("sem memória para o código de barras");
        return codigo;
    }
    simbolo->symbology = tipo == Tipo::Code128 ? BARCODE_CODE128 : BARCODE_QRCODE;
    // O conteúdo é curto e ASCII: a busca da codificação ótima custaria mais que o que economiza.
    simbolo->input_mode = DATA_MODE | FAST_MODE;
    simbolo->show_hrt = 0;
    // The output has no quiet zones, so the caller must leave the margin around the symbol.
    simbolo->output_options = BARCODE_NO_QUIET_ZONES;
    if (tipo == Tipo::QrCode)
        simbolo->option_1 = correcao;
    const int resultado = ZBarcode_Encode_and_Buffer_Vector(
        simbolo.get(), reinterpret_cast<const unsigned char *>(dados.constData()), dados.size(), 0);
    // Warnings below ZINT_ERROR are accepted; an error, or a vector with no size, becomes the text
    // from errtxt, or a generic one if that is empty.
    if (resultado >= ZINT_ERROR || !simbolo->vector || simbolo->vector->width <= 0 || simbolo->vector->height <= 0) {
        codigo.m_erro = QString::fromLatin1(simbolo->errtxt);
        if (codigo.m_erro.isEmpty())
            codigo.m_erro = QStringLiteral("falha ao gerar o código de barras");
        return codigo;
    }
    codigo.m_largura = simbolo->width;
    codigo.m_altura = tipo == Tipo::QrCode ? simbolo->rows : 1;
    const float largura = simbolo->vector->width;
    const float altura = simbolo->vector->height;
    for (const zint_vector_rect *r = simbolo->vector->rectangles; r; r = r->next)
        codigo.m_retangulos << QRectF(r->x / largura, r->y / altura, r->width / largura, r->height / altura);
    return codigo;
}
