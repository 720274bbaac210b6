/*
 * Produces the CF-e receipt as a PDF and/or printer bytes. gera parses the paper, code page and
 * sheet options, reads and parses the CF-e, completes a cancellation with its sale and checks the
 * destinations, all before writing anything. It then lays out the receipt once and writes the PDF
 * first and the ESC/POS bytes second. executa wraps gera so that any exception becomes
 * FalhaAoGravar. The helpers report failure through a bool and an error string and stop at the
 * first problem.
 */
#include "ComandoExtrato.h"

#include "EscPosDoExtrato.h"
#include "GravacaoNoDestino.h"
#include "LeitorDeCFe.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"

#include <QBuffer>
#include <QPdfWriter>

#include <exception>

namespace {

// Only the exact strings "80" and "58" are accepted; "80mm" or " 80" fall into the error.
bool lePapel(const QString &valor, DiagramacaoDoExtrato::Papel *papel, QString *erro)
{
    if (valor != QLatin1String("80") && valor != QLatin1String("58")) {
        *erro = QStringLiteral("largura de papel \"%1\" não aceita: use 80 ou 58").arg(valor);
        return false;
    }
    *papel = valor == QLatin1String("80") ? DiagramacaoDoExtrato::Papel::Mm80 : DiagramacaoDoExtrato::Papel::Mm58;
    return true;
}

bool leTabela(const QString &valor, PaginaDeCodigo::Tabela *tabela, QString *erro)
{
    if (valor != QLatin1String("850") && valor != QLatin1String("860")) {
        *erro = QStringLiteral("página de código \"%1\" não aceita: use 850 ou 860").arg(valor);
        return false;
    }
    *tabela = valor == QLatin1String("850") ? PaginaDeCodigo::Tabela::Cp850 : PaginaDeCodigo::Tabela::Cp860;
    return true;
}

// The comparison is case-sensitive, so "A4" or "Rolo" is refused; "a4" leaves rolo false.
bool leFolha(const QString &valor, bool *rolo, QString *erro)
{
    if (valor != QLatin1String("a4") && valor != QLatin1String("rolo")) {
        *erro = QStringLiteral("papel do PDF \"%1\" não aceito: use a4 ou rolo").arg(valor);
        return false;
    }
    *rolo = valor == QLatin1String("rolo");
    return true;
}

// A página do rolo: a largura do papel e o comprimento do extrato, até o maior comprimento que os
// leitores de PDF abrem (além dele, mais páginas).
constexpr double margemDoRoloMm = 4.0;
// Extra length added to the roll page beyond the drawing and its two margins.
constexpr double folgaDoRoloMm = 2.0;
constexpr double comprimentoMaximoMm = 5000.0;

// A4 uses fixed 10 mm margins on all sides. The roll page is as long as the drawn receipt plus
// both 4 mm margins and the 2 mm slack, so a 180 mm receipt gives a 190 mm page, and anything past
// 5000 mm is clamped to 5000 mm. The roll has margins only at top and bottom, none at the sides.
void defineFolha(QPdfWriter *pdf, const DiagramacaoDoExtrato &diagramacao, bool rolo)
{
    if (!rolo) {
        pdf->setPageSize(QPageSize(QPageSize::A4));
        pdf->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return;
    }
    const double comprimento = PintorDoExtrato::alturaMm(pdf, diagramacao) + 2 * margemDoRoloMm + folgaDoRoloMm;
    pdf->setPageSize(QPageSize(QSizeF(DiagramacaoDoExtrato::larguraDoPapelMm(diagramacao.papel),
                                      qMin(comprimento, comprimentoMaximoMm)),
                               QPageSize::Millimeter, QStringLiteral("Rolo"), QPageSize::ExactMatch));
    pdf->setPageMargins(QMarginsF(0, margemDoRoloMm, 0, margemDoRoloMm), QPageLayout::Millimeter);
}

// Desenhado na memória: o destino recebe o PDF inteiro de uma vez.
bool geraPdf(const DiagramacaoDoExtrato &diagramacao, bool rolo, QByteArray *bytes)
{
    // The buffer writes into the caller's QByteArray, so what the PDF writer produces ends up in
    // *bytes. It is opened before the writer is attached.
    QBuffer memoria(bytes);
    memoria.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&memoria);
    pdf.setTitle(QStringLiteral("Extrato do CF-e"));
    defineFolha(&pdf, diagramacao, rolo);
    return PintorDoExtrato::pinta(&pdf, diagramacao);
}

// O CF-e da venda cancelada: o dado em --venda, ou o que está ao lado do cancelamento.
bool completaCancelamento(const ComandoExtrato::Pedido &pedido, CFeDoExtrato *cfe, QString *erro)
{
    // Without --venda, only a cancellation tries the file beside it. Its outcome is not checked,
    // so a missing sale does not fail here; a sale passes through unchanged.
    if (pedido.venda.isEmpty()) {
        if (cfe->tipo == CFeDoExtrato::Tipo::Cancelamento)
            LeitorDeCFe::procuraVendaAoLado(pedido.arquivo, cfe);
        return true;
    }
    if (cfe->tipo != CFeDoExtrato::Tipo::Cancelamento) {
        *erro = QStringLiteral("--venda só vale para o extrato de um cancelamento");
        return false;
    }
    QByteArray venda;
    return LeitorDeCFe::leArquivo(pedido.venda, &venda, erro) && LeitorDeCFe::leVendaCancelada(venda, cfe, erro);
}

// Os destinos aceitos pela regra da gravação, nenhum deles um arquivo de entrada nem o outro destino.
bool confereDestinos(const ComandoExtrato::Pedido &pedido, GravacaoNoDestino::Destino *pdf,
                     GravacaoNoDestino::Destino *escPos, QString *erro)
{
    // Each given destination must pass GravacaoNoDestino::confere, which fills the Destino used
    // later for writing; empty destinations are skipped.
    if ((!pedido.pdf.isEmpty() && !GravacaoNoDestino::confere(pedido.pdf, pdf, erro))
        || (!pedido.escPos.isEmpty() && !GravacaoNoDestino::confere(pedido.escPos, escPos, erro)))
        return false;
    // Every non-empty destination is compared with every non-empty input, the CF-e and the sale. A
    // destination naming an input file is refused before anything is written.
    for (const QString &destino : {pedido.pdf, pedido.escPos}) {
        for (const QString &entrada : {pedido.arquivo, pedido.venda}) {
            if (!destino.isEmpty() && !entrada.isEmpty() && GravacaoNoDestino::mesmoArquivo(destino, entrada)) {
                *erro = QStringLiteral("%1 é um arquivo de entrada: gravar nele apagaria o CF-e").arg(destino);
                return false;
            }
        }
    }
    // The two destinations are refused when their strings match or when mesmoArquivo says they
    // name the same file.
    if (!pedido.pdf.isEmpty() && !pedido.escPos.isEmpty()
        && (pedido.pdf == pedido.escPos || GravacaoNoDestino::mesmoArquivo(pedido.pdf, pedido.escPos))) {
        *erro = QStringLiteral("--pdf e --escpos no mesmo destino: %1").arg(pedido.pdf);
        return false;
    }
    return true;
}

QString comPrefixo(const QString &chave)
{
    return QStringLiteral("CFe") + chave;
}

} // namespace

// When gera throws, only desfecho and erro are overwritten. Destinations already written stay
// listed in the result.
ComandoExtrato::Resultado ComandoExtrato::executa(const Pedido &pedido)
{
    Resultado resultado;
    try {
        gera(pedido, &resultado);
    } catch (const std::exception &e) {
        resultado.desfecho = Resultado::FalhaAoGravar;
        resultado.erro = QStringLiteral("falha inesperada no extrato: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        resultado.desfecho = Resultado::FalhaAoGravar;
        resultado.erro = QStringLiteral("falha inesperada no extrato");
    }
    return resultado;
}

void ComandoExtrato::gera(const Pedido &pedido, Resultado *resultado)
{
    const auto recusa = [resultado](Resultado::Desfecho desfecho, const QString &erro) {
        resultado->desfecho = desfecho;
        resultado->erro = erro;
    };
    DiagramacaoDoExtrato::Papel papel;
    PaginaDeCodigo::Tabela tabela;
    bool rolo = false;
    QString erro;
    if (!lePapel(pedido.largura, &papel, &erro) || !leTabela(pedido.pagina, &tabela, &erro)
        || !leFolha(pedido.papel, &rolo, &erro))
        return recusa(Resultado::EntradaInvalida, erro);
    if (pedido.pdf.isEmpty() && pedido.escPos.isEmpty())
        return recusa(Resultado::EntradaInvalida, QStringLiteral("nada a fazer: informe --pdf e/ou --escpos"));
    QByteArray conteudo;
    CFeDoExtrato cfe;
    // Read and parse errors are prefixed with origem, the path as the user gave it, rather than
    // arquivo.
    if (!LeitorDeCFe::leArquivo(pedido.arquivo, &conteudo, &erro) || !LeitorDeCFe::le(conteudo, &cfe, &erro))
        return recusa(Resultado::EntradaInvalida, QStringLiteral("%1: %2").arg(pedido.origem, erro));
    GravacaoNoDestino::Destino destinoDoPdf, destinoDoEscPos;
    if (!completaCancelamento(pedido, &cfe, &erro) || !confereDestinos(pedido, &destinoDoPdf, &destinoDoEscPos, &erro))
        return recusa(Resultado::EntradaInvalida, erro);
    // For a sale the key is the document's own. For a cancellation it is the cancellation's, and
    // the sale's key goes to chaveCancelada; both get the "CFe" prefix.
    const bool venda = cfe.tipo == CFeDoExtrato::Tipo::Venda;
    resultado->tipo = venda ? QStringLiteral("venda") : QStringLiteral("cancelamento");
    resultado->chave = comPrefixo(venda ? cfe.documento.chave : cfe.cancelamento.chave);
    if (!venda)
        resultado->chaveCancelada = comPrefixo(cfe.documento.chave);
    // semQrCode is copied only when the QR signature is missing, so it stays empty when the code
    // can be drawn.
    if (cfe.documento.assinaturaQrCode.isEmpty())
        resultado->semQrCode = cfe.documento.semQrCode;
    resultado->escPosNaSaidaPadrao = !pedido.escPos.isEmpty() && destinoDoEscPos.saidaPadrao;

    // Laid out once and shared by both outputs, so the PDF and the printer bytes show the same
    // receipt.
    const DiagramacaoDoExtrato diagramacao = MontadorDoExtrato::monta(cfe, papel, pedido.consulta);
    if (!pedido.pdf.isEmpty()) {
        QByteArray pdf;
        if (!geraPdf(diagramacao, rolo, &pdf))
            return recusa(Resultado::FalhaAoGravar, QStringLiteral("o extrato não pôde ser desenhado em PDF"));
        if (!GravacaoNoDestino::grava(destinoDoPdf, pdf, &erro))
            return recusa(Resultado::FalhaAoGravar,
                          QStringLiteral("não foi possível gravar o PDF em %1: %2").arg(pedido.pdf, erro));
        // Recorded only after the write succeeds, so if the ESC/POS write then fails, the result
        // still lists this PDF.
        resultado->pdf = pedido.pdf;
    }
    if (!pedido.escPos.isEmpty()) {
        const QByteArray bytes = EscPosDoExtrato::gera(diagramacao, PaginaDeCodigo(tabela));
        if (!GravacaoNoDestino::grava(destinoDoEscPos, bytes, &erro))
            return recusa(Resultado::FalhaAoGravar,
                          QStringLiteral("não foi possível gravar em %1: %2").arg(pedido.escPos, erro));
        resultado->escPos = pedido.escPos;
        resultado->bytesEscPos = bytes.size();
    }
}
