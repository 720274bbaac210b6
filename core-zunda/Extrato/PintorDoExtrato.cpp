/*
 * Turns a DiagramacaoDoExtrato into drawing on a Qt paint device, line by line. The constructor
 * derives two fixed-pitch fonts from the printed roll width so the layout's column counts fill it
 * exactly. altura gives each line's height and desenha draws it at a given y, so measuring and
 * painting share one height rule. pinta centres the roll on the page, scales it down when the page
 * is narrower, and starts a new page before any line that would overflow. alturaMm sums the same
 * heights without a painter.
 */
#include "PintorDoExtrato.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

// Code sizes are in millimetres and are converted through m_pixelsPorMm, so they shrink with the
// whole receipt when pinta scales it. espacoMm is the blank gap below each code and also the
// height of an Espaco line.
constexpr double alturaDoCode128Mm = 12.0;
constexpr double ladoDoQrCodeMm80 = 45.0;
constexpr double ladoDoQrCodeMm58 = 40.0;
// Quiet zones, counted in modules on each side. desenhaCodigo reserves them when it picks the
// module size but draws nothing there.
constexpr int zonaDeSilencioDoCode128 = 10;
constexpr int zonaDeSilencioDoQrCode = 4;
constexpr double espacoMm = 2.0;

// Fonte de largura fixa cujas colunas enchem a largura dada.
QFont fonteComColunas(int colunas, double largura, QPaintDevice *dispositivo)
{
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    fonte.setPointSizeF(10.0);
    // The font is measured at 10 pt and scaled linearly. If 'M' advances 6 px at 10 pt and a width
    // of 576 px must hold 48 columns (12 px each), the size becomes 10 × 12 / 6 = 20 pt.
    const double avanco = QFontMetricsF(fonte, dispositivo).horizontalAdvance(QLatin1Char('M'));
    fonte.setPointSizeF(10.0 * (largura / colunas) / avanco);
    return fonte;
}

} // namespace

PintorDoExtrato::PintorDoExtrato(QPaintDevice *dispositivo, QPainter *pintor, const DiagramacaoDoExtrato &diagramacao,
                                 double pixelsPorMm)
    : m_dispositivo(dispositivo)
    , m_pintor(pintor)
    , m_diagramacao(diagramacao)
    , m_pixelsPorMm(pixelsPorMm)
    , m_largura(DiagramacaoDoExtrato::larguraImpressaMm(diagramacao.papel) * pixelsPorMm)
    , m_normal(fonteComColunas(diagramacao.colunas(false), m_largura, dispositivo))
    , m_condensada(fonteComColunas(diagramacao.colunas(true), m_largura, dispositivo))
{
}

double PintorDoExtrato::alturaMm(QPaintDevice *dispositivo, const DiagramacaoDoExtrato &diagramacao)
{
    // Vertical DPI is used because the result is a length down the roll. The measuring instance
    // has a null painter, which works because altura never touches m_pintor.
    const double pixelsPorMm = dispositivo->logicalDpiY() / 25.4;
    const PintorDoExtrato medidor(dispositivo, nullptr, diagramacao, pixelsPorMm);
    double altura = 0;
    for (const LinhaDoExtrato &linha : diagramacao.linhas)
        altura += medidor.altura(linha);
    return altura / pixelsPorMm;
}

bool PintorDoExtrato::pinta(QPagedPaintDevice *dispositivo, const DiagramacaoDoExtrato &diagramacao)
{
    QPainter pintor;
    if (!pintor.begin(dispositivo))
        return false;
    const double larguraDaPagina = dispositivo->width();
    const double alturaDaPagina = dispositivo->height();
    // m_largura, both fonts and every code size derive from this value, so scaling it here resizes
    // the whole receipt consistently.
    double pixelsPorMm = dispositivo->logicalDpiX() / 25.4;
    const double larguraDaBobina = DiagramacaoDoExtrato::larguraImpressaMm(diagramacao.papel) * pixelsPorMm;
    // Página mais estreita que a bobina: o extrato inteiro em escala menor.
    if (larguraDaBobina > larguraDaPagina)
        pixelsPorMm *= larguraDaPagina / larguraDaBobina;
    // Example: with a page 400 px wide and a roll 600 px wide, pixelsPorMm shrinks by 2/3.
    // m_largura then becomes exactly 400, and every line height shrinks in the same ratio.
    PintorDoExtrato pintorDoExtrato(dispositivo, &pintor, diagramacao, pixelsPorMm);
    // Flooring keeps the left edge on a whole pixel, so the whole-pixel module positions in
    // desenhaCodigo stay aligned to device pixels.
    pintor.translate(std::floor((larguraDaPagina - pintorDoExtrato.m_largura) / 2), 0);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setPen(Qt::black);

    double y = 0;
    for (const LinhaDoExtrato &linha : diagramacao.linhas) {
        const double altura = pintorDoExtrato.altura(linha);
        // The y > 0 test keeps the first line, or one taller than a page, from being preceded by a
        // blank page. Lines are never split, so a barcode always stays on one page.
        if (y > 0 && y + altura > alturaDaPagina) {
            // If the device refuses a new page, painting stops and pinta reports failure.
            if (!dispositivo->newPage())
                return false;
            y = 0;
        }
        pintorDoExtrato.desenha(linha, y);
        y += altura;
    }
    return pintor.end();
}

QFont PintorDoExtrato::fonte(bool negrito, bool condensada) const
{
    // Bold is applied to a copy on each call, so the two cached fonts stay regular.
    QFont resultado = condensada ? m_condensada : m_normal;
    resultado.setBold(negrito);
    return resultado;
}

double PintorDoExtrato::altura(const LinhaDoExtrato &linha) const
{
    switch (linha.tipo) {
    case LinhaDoExtrato::Tipo::Texto:
        // The height ignores negrito, so a bold line takes the same space as a regular line of the
        // same width class.
        return QFontMetricsF(fonte(false, linha.condensada), m_dispositivo).lineSpacing();
    case LinhaDoExtrato::Tipo::Traco:
        // A dash line takes one regular text line, whatever its condensada flag says.
        return QFontMetricsF(m_normal, m_dispositivo).lineSpacing();
    case LinhaDoExtrato::Tipo::Espaco:
        return espacoMm * m_pixelsPorMm;
    case LinhaDoExtrato::Tipo::Codigo:
        // Code128 has a fixed height, while the QR side depends on the paper; both add the
        // espacoMm gap below.
        if (linha.codigo.tipo() == CodigoDeBarras::Tipo::Code128)
            return (alturaDoCode128Mm + espacoMm) * m_pixelsPorMm;
        const double lado = m_diagramacao.papel == DiagramacaoDoExtrato::Papel::Mm80 ? ladoDoQrCodeMm80 : ladoDoQrCodeMm58;
        return (lado + espacoMm) * m_pixelsPorMm;
    }
    // Reached only for a tipo value outside the enum.
    return 0;
}

void PintorDoExtrato::desenha(const LinhaDoExtrato &linha, double y)
{
    switch (linha.tipo) {
    case LinhaDoExtrato::Tipo::Texto:
        desenhaTexto(linha.texto, linha.negrito, linha.condensada, y);
        break;
    case LinhaDoExtrato::Tipo::Traco: {
        // The rule sits in the middle of one line spacing. Its thickness is 0.25 mm rounded to
        // whole pixels and never below 1 px; at 8 px/mm it is 2 px.
        const double meio = y + QFontMetricsF(m_normal, m_dispositivo).lineSpacing() / 2;
        m_pintor->fillRect(QRectF(0, std::floor(meio), m_largura, std::max(1.0, std::round(0.25 * m_pixelsPorMm))),
                          Qt::black);
        break;
    }
    case LinhaDoExtrato::Tipo::Codigo:
        desenhaCodigo(linha.codigo, y);
        break;
    case LinhaDoExtrato::Tipo::Espaco:
        break;
    }
}

void PintorDoExtrato::desenhaTexto(const QString &texto, bool negrito, bool condensada, double y)
{
    const QFont fonteDaLinha = fonte(negrito, condensada);
    const QFontMetricsF metricas(fonteDaLinha, m_dispositivo);
    m_pintor->setFont(fonteDaLinha);
    // The width is measured with the same bold or condensed font that draws the line, so the fit
    // test matches what is painted.
    const double largura = metricas.horizontalAdvance(texto);
    // Caracteres de outras escritas podem vir de fontes mais largas: a linha se estreita para
    // caber na bobina, sem perder nada.
    if (largura > m_largura) {
        m_pintor->save();
        // Only the horizontal scale changes, so the height and baseline match the other lines. The
        // y + ascent baseline puts the top of the line at y.
        m_pintor->scale(m_largura / largura, 1.0);
        m_pintor->drawText(QPointF(0, y + metricas.ascent()), texto);
        m_pintor->restore();
        return;
    }
    m_pintor->drawText(QPointF(0, y + metricas.ascent()), texto);
}

// O módulo é um número inteiro de pixels do dispositivo: as barras saem nítidas na tela e na
// impressora.
void PintorDoExtrato::desenhaCodigo(const CodigoDeBarras &codigo, double y)
{
    const bool linear = codigo.tipo() == CodigoDeBarras::Tipo::Code128;
    const int zona = linear ? zonaDeSilencioDoCode128 : zonaDeSilencioDoQrCode;
    const double disponivel = linear ? m_largura
                                     : (m_diagramacao.papel == DiagramacaoDoExtrato::Papel::Mm80 ? ladoDoQrCodeMm80
                                                                                                 : ladoDoQrCodeMm58)
                                           * m_pixelsPorMm;
    // Example: a QR 21 modules wide plus 4 quiet modules on each side is 29 modules. A 45 mm side
    // at 8 px/mm is 360 px, so 12.41 px per module floors to 12, and the symbol is 252 px wide,
    // centred. Below 1 px the fraction is kept, since flooring would give zero.
    const double porModulo = disponivel / (codigo.modulosNaLargura() + 2 * zona);
    const double modulo = porModulo >= 1.0 ? std::floor(porModulo) : porModulo;
    const double largura = modulo * codigo.modulosNaLargura();
    // The Code128 height does not depend on the module size; a QR is as many modules tall as its
    // modulosNaAltura.
    const double altura = linear ? alturaDoCode128Mm * m_pixelsPorMm : modulo * codigo.modulosNaAltura();
    const QPointF origem(std::floor((m_largura - largura) / 2), std::floor(y));
    m_pintor->save();
    m_pintor->setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF &r : codigo.retangulos()) {
        // retangulos are given as fractions of the symbol. Multiplying by the module counts and
        // rounding recovers whole module positions, and multiplying by modulo turns them into
        // whole-pixel edges. Code128 bars span the full height.
        const QRectF barra(origem.x() + std::round(r.x() * codigo.modulosNaLargura()) * modulo,
                           origem.y() + (linear ? 0.0 : std::round(r.y() * codigo.modulosNaAltura()) * modulo),
                           std::round(r.width() * codigo.modulosNaLargura()) * modulo,
                           linear ? altura : std::round(r.height() * codigo.modulosNaAltura()) * modulo);
        m_pintor->fillRect(barra, Qt::black);
    }
    m_pintor->restore();
}
