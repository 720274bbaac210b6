/*
 * Turns a laid-out extract into one byte stream for an ESC/POS thermal printer. gera builds a
 * private instance, sends the reset and the code page, then walks the lines in order. Text goes
 * through texto, which calls fonte and then the code page, and codes go through code128 or qrCode.
 * The instance remembers the bold and condensed state it last sent, and counts the characters the
 * code page had to replace so a warning can be appended before the final feed and cut.
 */
#include "EscPosDoExtrato.h"

#include "TextoDoExtrato.h"

namespace {

const char ESC = 0x1b;
const char GS = 0x1d;
const char LF = 0x0a;

// Each int is narrowed to one byte, so only its low 8 bits are kept, and zeros are appended as
// real bytes.
QByteArray comando(std::initializer_list<int> bytes)
{
    QByteArray resultado;
    for (const int byte : bytes)
        resultado += char(byte);
    return resultado;
}

// Função do QR code (GS ( k) com os parâmetros dados; o tamanho vai em dois bytes.
QByteArray funcaoDoQrCode(char funcao, const QByteArray &parametros)
{
    // The length counts the two bytes '1' and the function letter plus the parameters, and is sent
    // low byte first: 101 parameter bytes give 103, sent as 103 then 0.
    const int tamanho = parametros.size() + 2;
    return comando({GS, '(', 'k', tamanho & 0xff, tamanho >> 8, '1', funcao}) + parametros;
}

} // namespace

EscPosDoExtrato::EscPosDoExtrato(const DiagramacaoDoExtrato &diagramacao, const PaginaDeCodigo &pagina)
    : m_diagramacao(diagramacao)
    , m_pagina(pagina)
{
}

QByteArray EscPosDoExtrato::gera(const DiagramacaoDoExtrato &diagramacao, const PaginaDeCodigo &pagina)
{
    EscPosDoExtrato escPos(diagramacao, pagina);
    QByteArray &bytes = escPos.m_bytes;
    // The reset comes first so the printer's bold and font match the false values that fonte
    // starts from; fonte only sends changes against that tracked state.
    bytes += comando({ESC, '@', ESC, 't', pagina.numeroNaImpressora()});
    for (const LinhaDoExtrato &linha : diagramacao.linhas) {
        switch (linha.tipo) {
        case LinhaDoExtrato::Tipo::Texto:
            escPos.texto(linha.texto, linha.negrito, linha.condensada);
            break;
        case LinhaDoExtrato::Tipo::Traco:
            // Goes through texto with both flags false, so any bold or condensed state left by the
            // previous line is switched off before the dashes.
            escPos.texto(QString(diagramacao.colunas(false), QLatin1Char('-')), false, false);
            break;
        case LinhaDoExtrato::Tipo::Espaco:
            bytes += LF;
            break;
        case LinhaDoExtrato::Tipo::Codigo:
            // Codes print centred, and alignment returns to the left right after so the text lines
            // that follow are unaffected.
            bytes += comando({ESC, 'a', 1});
            if (linha.codigo.tipo() == CodigoDeBarras::Tipo::Code128)
                escPos.code128(linha.codigo.dados());
            else
                escPos.qrCode(linha.codigo);
            bytes += comando({ESC, 'a', 0});
            break;
        }
    }
    // Quem lê o cupom precisa saber que um "?" ali não estava no CF-e.
    if (escPos.m_substituidos > 0) {
        const QString aviso = QStringLiteral("(?) %1 caractere(s) sem equivalente em %2 trocado(s)")
                                  .arg(escPos.m_substituidos)
                                  .arg(pagina.nome());
        for (const QString &linha : TextoDoExtrato::quebra(aviso, diagramacao.colunas(true)))
            escPos.texto(linha, false, true);
    }
    // The feed and cut are always the last bytes, after the substitution warning.
    bytes += comando({ESC, 'd', 4, GS, 'V', 1});
    return bytes;
}

void EscPosDoExtrato::texto(const QString &texto, bool negrito, bool condensada)
{
    fonte(negrito, condensada);
    // m_substituidos accumulates across every line, and gera reads it for the closing warning.
    m_bytes += m_pagina.codifica(texto, &m_substituidos);
    m_bytes += LF;
}

void EscPosDoExtrato::fonte(bool negrito, bool condensada)
{
    // Three bold lines in a row send ESC E 1 only once, before the first.
    if (negrito != m_negrito)
        m_bytes += comando({ESC, 'E', negrito ? 1 : 0});
    if (condensada != m_condensada)
        m_bytes += comando({ESC, 'M', condensada ? 1 : 0});
    m_negrito = negrito;
    m_condensada = condensada;
}

// Subconjunto C: cada par de algarismos vai num byte.
void EscPosDoExtrato::code128(const QByteArray &algarismos)
{
    QByteArray dados("{C");
    // Each pair of digits becomes one byte, so "3512" sends 35 and 12; with an odd count the last
    // digit is not sent.
    for (int i = 0; i + 1 < algarismos.size(); i += 2)
        dados += char((algarismos.at(i) - '0') * 10 + (algarismos.at(i + 1) - '0'));
    // The length byte counts the "{C" prefix too: 44 digits give 22 bytes plus 2, which is 24.
    m_bytes += comando({GS, 'h', 80, GS, 'w', 2, GS, 'H', 0, GS, 'k', 73, dados.size()}) + dados + LF;
}

void EscPosDoExtrato::qrCode(const CodigoDeBarras &codigo)
{
    const int modulo = m_diagramacao.papel == DiagramacaoDoExtrato::Papel::Mm80 ? 5 : 4;
    m_bytes += funcaoDoQrCode('A', comando({'2', 0}));
    m_bytes += funcaoDoQrCode('C', comando({modulo}));
    m_bytes += funcaoDoQrCode('E', comando({codigo.correcaoBaixa() ? '0' : '1'}));
    // The data is stored with 'P' before 'Q' prints the stored symbol, so this order has to stay.
    m_bytes += funcaoDoQrCode('P', QByteArray("0") + codigo.dados());
    m_bytes += funcaoDoQrCode('Q', comando({'0'}));
    m_bytes += LF;
}
