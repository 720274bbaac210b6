/*
 * Lays out a parsed CF-e as extract lines for one paper width. monta creates a builder and calls
 * the section methods in the fixed extract order, with one sequence for a sale and another for a
 * cancellation, then returns the accumulated DiagramacaoDoExtrato. Sections only decide what to
 * say. texto, centro and valor wrap it to the column count of the chosen font, and traco, espaco
 * and codigo add the other kinds of line. Values are formatted for display through TextoDoExtrato.
 */
#include "MontadorDoExtrato.h"

#include "TextoDoExtrato.h"

namespace {

// Valor informado e diferente de zero.
bool temValor(const QString &valor)
{
    // True only when some digit other than 0 appears: "0.00", "" and "-0,00" are false, and "1.50"
    // is true. Signs and separators are ignored, which lets totais test values prefixed with "+"
    // or "-".
    for (const QChar c : valor)
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    return false;
}

// Drops empty strings so joins never produce doubled separators.
QStringList naoVazios(const QStringList &partes)
{
    QStringList resultado;
    for (const QString &parte : partes)
        if (!parte.isEmpty())
            resultado << parte;
    return resultado;
}

} // namespace

MontadorDoExtrato::MontadorDoExtrato(DiagramacaoDoExtrato::Papel papel)
{
    m_diagramacao.papel = papel;
}

DiagramacaoDoExtrato MontadorDoExtrato::monta(const CFeDoExtrato &cfe, DiagramacaoDoExtrato::Papel papel,
                                              const QString &textoDeConsulta)
{
    // The order of the calls below is the order in which the lines print.
    MontadorDoExtrato montador(papel);
    montador.emitente(cfe.emitente);
    montador.cabecalho(cfe);
    if (cfe.tipo == CFeDoExtrato::Tipo::Venda) {
        montador.consumidor(cfe);
        montador.itens(cfe);
        montador.totais(cfe);
        montador.pagamentos(cfe);
        montador.observacoesDoFisco(cfe);
        montador.entrega(cfe.entrega);
        montador.observacoesDoContribuinte(cfe);
        montador.identificacao(cfe.documento);
    } else {
        // A cancellation shows the sale's consumer, total and identification, then its own
        // identification, and no items or payments.
        montador.traco();
        montador.centro(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"), true);
        montador.consumidor(cfe);
        montador.valor(QStringLiteral("TOTAL R$"), TextoDoExtrato::valor(cfe.total), true);
        montador.identificacao(cfe.documento);
        montador.traco();
        montador.centro(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"), true);
        montador.identificacao(cfe.cancelamento);
    }
    // Blank consulting text adds nothing; otherwise it is collapsed to single spaces and centred
    // in the condensed font after a blank line.
    if (!textoDeConsulta.trimmed().isEmpty()) {
        montador.espaco();
        montador.centro(textoDeConsulta.simplified(), false, true);
    }
    return montador.m_diagramacao;
}

QByteArray MontadorDoExtrato::conteudoDoQrCode(const CFeDoExtrato::Identificacao &id)
{
    // Five fields joined by '|': key, date and time run together, total, consumer document and
    // signature. An empty consumer document leaves two adjacent bars, so there are always five
    // fields.
    return QStringList{id.chave, id.data + id.hora, id.total, id.documentoDoConsumidor, id.assinaturaQrCode}
        .join(QLatin1Char('|'))
        .toUtf8();
}

void MontadorDoExtrato::emitente(const CFeDoExtrato::Emitente &emitente)
{
    // With no trade name, the legal name takes its place and is then not repeated below.
    const QString fantasia = emitente.fantasia.isEmpty() ? emitente.nome : emitente.fantasia;
    if (!fantasia.isEmpty())
        centro(fantasia, true);
    if (!emitente.nome.isEmpty() && emitente.nome != fantasia)
        centro(emitente.nome);
    // Only an 8-character CEP gets a hyphen after the fifth character, so "12345678" becomes
    // "12345-678"; any other length prints as is.
    const QString cep = emitente.cep.size() == 8 ? emitente.cep.left(5) + QLatin1Char('-') + emitente.cep.mid(5)
                                                 : emitente.cep;
    const QStringList endereco = naoVazios({emitente.logradouro, emitente.numero, emitente.complemento,
                                            emitente.bairro, emitente.municipio,
                                            cep.isEmpty() ? QString() : QStringLiteral("CEP ") + cep});
    if (!endereco.isEmpty())
        centro(endereco.join(QStringLiteral(", ")), false, true);
    QStringList inscricoes;
    if (!emitente.cnpj.isEmpty())
        inscricoes << QStringLiteral("CNPJ ") + TextoDoExtrato::documento(emitente.cnpj);
    if (!emitente.ie.isEmpty())
        inscricoes << QStringLiteral("IE ") + emitente.ie;
    if (!emitente.im.isEmpty())
        inscricoes << QStringLiteral("IM ") + emitente.im;
    if (!inscricoes.isEmpty())
        centro(inscricoes.join(QStringLiteral("  ")), false, true);
}

void MontadorDoExtrato::cabecalho(const CFeDoExtrato &cfe)
{
    traco();
    // O cupom de teste não tem número de extrato.
    centro(QStringLiteral("Extrato No. ") + (cfe.condicaoDeTeste ? QStringLiteral("000000") : cfe.numero), true);
    centro(QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT"), true);
    if (cfe.tipo == CFeDoExtrato::Tipo::Cancelamento)
        centro(QStringLiteral("CANCELAMENTO"), true);
    if (cfe.condicaoDeTeste) {
        espaco();
        centro(QStringLiteral("= T E S T E ="), true);
        espaco();
        // Three full-width rows of '>' in the normal font mark the test extract.
        const QString setas(m_diagramacao.colunas(false), QLatin1Char('>'));
        for (int i = 0; i < 3; ++i)
            texto(setas);
    }
}

void MontadorDoExtrato::consumidor(const CFeDoExtrato &cfe)
{
    // With neither a document nor a name, the whole section is left out, dash line included.
    if (cfe.documentoDoConsumidor.isEmpty() && cfe.nomeDoConsumidor.isEmpty())
        return;
    traco();
    if (!cfe.documentoDoConsumidor.isEmpty())
        texto(QStringLiteral("CPF/CNPJ do Consumidor: ") + TextoDoExtrato::documento(cfe.documentoDoConsumidor));
    if (!cfe.nomeDoConsumidor.isEmpty())
        texto(QStringLiteral("Razão Social/Nome: ") + cfe.nomeDoConsumidor);
}

void MontadorDoExtrato::itens(const CFeDoExtrato &cfe)
{
    traco();
    texto(QStringLiteral("# | COD | DESC | QTD | UN | VL UN R$ | (VL TR R$)* | VL ITEM R$"), true, true);
    traco();
    for (const CFeDoExtrato::Item &item : cfe.itens) {
        // The item number is padded to three digits, so "7" becomes "007"; longer numbers are not
        // cut.
        texto(naoVazios({item.numero.rightJustified(3, QLatin1Char('0')), item.codigo, item.descricao})
                  .join(QLatin1Char(' ')),
              false, true);
        // Four leading spaces indent the quantity line under the item's first line, and the tax
        // value goes in parentheses to match the (VL TR R$)* column.
        QString conta = QStringLiteral("    ") + TextoDoExtrato::quantidade(item.quantidade) + QLatin1Char(' ')
                        + item.unidade + QStringLiteral(" X ") + TextoDoExtrato::valor(item.valorUnitario);
        if (!item.tributos.isEmpty())
            conta += QStringLiteral(" (") + TextoDoExtrato::valor(item.tributos) + QLatin1Char(')');
        // O valor bruto, e o desconto e o acréscimo abaixo: as linhas somam o "Total bruto de itens".
        valor(conta, TextoDoExtrato::valor(item.valorBruto), false, true);
        // Zero or absent discounts and surcharges print no line.
        if (temValor(item.desconto))
            valor(QStringLiteral("    desconto sobre item"), QLatin1Char('-') + TextoDoExtrato::valor(item.desconto),
                  false, true);
        if (temValor(item.acrescimo))
            valor(QStringLiteral("    acréscimo sobre item"), QLatin1Char('+') + TextoDoExtrato::valor(item.acrescimo),
                  false, true);
    }
    traco();
}

void MontadorDoExtrato::totais(const CFeDoExtrato &cfe)
{
    valor(QStringLiteral("Total bruto de itens"), TextoDoExtrato::valor(cfe.totalBruto));
    // The sign is joined to the raw value so temValor can skip zeros; the display then splits sign
    // and value apart again.
    const QList<QPair<QString, QString>> ajustes = {
        {QStringLiteral("Total de descontos sobre item"), QLatin1Char('-') + cfe.descontosNosItens},
        {QStringLiteral("Total de acréscimos sobre item"), QLatin1Char('+') + cfe.acrescimosNosItens},
        {QStringLiteral("Desconto sobre subtotal"), QLatin1Char('-') + cfe.descontoNoSubtotal},
        {QStringLiteral("Acréscimo sobre subtotal"), QLatin1Char('+') + cfe.acrescimoNoSubtotal},
    };
    for (const auto &ajuste : ajustes) {
        if (!temValor(ajuste.second))
            continue;
        // Na bobina estreita o rótulo longo empurraria o valor para a linha de baixo: condensado, cabe.
        const QString texto = ajuste.second.left(1) + TextoDoExtrato::valor(ajuste.second.mid(1));
        // Condensed only when the normal-width layout would take more than one line, as long
        // labels can on the 32-column roll.
        const bool cabe = TextoDoExtrato::emDuasColunas(ajuste.first, texto, m_diagramacao.colunas(false)).size() == 1;
        valor(ajuste.first, texto, false, !cabe);
    }
    // The total always prints, in bold.
    valor(QStringLiteral("TOTAL R$"), TextoDoExtrato::valor(cfe.total), true);
}

void MontadorDoExtrato::pagamentos(const CFeDoExtrato &cfe)
{
    // A blank line separates payments from the totals, and each payment code is shown by its name.
    espaco();
    for (const CFeDoExtrato::Pagamento &pagamento : cfe.pagamentos)
        valor(TextoDoExtrato::nomeDoPagamento(pagamento.codigo), TextoDoExtrato::valor(pagamento.valor));
    // Change is printed whenever the field is present, zero included, because only emptiness is
    // tested.
    if (!cfe.troco.isEmpty())
        valor(QStringLiteral("Troco R$"), TextoDoExtrato::valor(cfe.troco));
}

void MontadorDoExtrato::observacoesDoFisco(const CFeDoExtrato &cfe)
{
    // No heading is printed when there are no observations.
    if (cfe.observacoesDoFisco.isEmpty())
        return;
    traco();
    texto(QStringLiteral("OBSERVAÇÕES DO FISCO"), true);
    for (const CFeDoExtrato::Observacao &obs : cfe.observacoesDoFisco)
        texto(obs.campo + QStringLiteral(": ") + obs.texto, false, true);
}

void MontadorDoExtrato::entrega(const CFeDoExtrato::Entrega &entrega)
{
    // Street and number join with a comma and city and state with a hyphen, while empty parts drop
    // out; with nothing left the section is skipped.
    const QString logradouro = naoVazios({entrega.logradouro, entrega.numero}).join(QStringLiteral(", "));
    const QStringList partes = naoVazios({logradouro, entrega.complemento, entrega.bairro,
                                          naoVazios({entrega.municipio, entrega.uf}).join(QStringLiteral(" - "))});
    if (partes.isEmpty())
        return;
    traco();
    texto(QStringLiteral("DADOS PARA ENTREGA"), true);
    for (const QString &parte : partes)
        texto(parte, false, true);
}

void MontadorDoExtrato::observacoesDoContribuinte(const CFeDoExtrato &cfe)
{
    // Always printed for a sale, heading and asterisk note included, even with no complementary
    // information or tax total.
    traco();
    texto(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"), true);
    if (!cfe.informacoesComplementares.isEmpty())
        texto(cfe.informacoesComplementares, false, true);
    if (!cfe.tributosAproximados.isEmpty())
        texto(QStringLiteral("Valor aproximado dos tributos deste cupom R$ ")
                  + TextoDoExtrato::valor(cfe.tributosAproximados)
                  + QStringLiteral(" (conforme Lei Federal 12.741/2012)"),
              false, true);
    // A nota do asterisco do cabeçalho dos itens.
    texto(QStringLiteral("(VL TR R$)* Valor aproximado dos tributos do item (Lei Federal 12.741/2012)"), false, true);
}

void MontadorDoExtrato::identificacao(const CFeDoExtrato::Identificacao &id)
{
    traco();
    // Each identification block shows the serial, date and time, the key in groups and the
    // barcode, then the QR code or the reason it is missing.
    centro(QStringLiteral("SAT No. ") + id.numeroDeSerie, true);
    centro(TextoDoExtrato::dataEHora(id.data, id.hora));
    espaco();
    centro(TextoDoExtrato::chaveEmGrupos(id.chave), false, true);
    espaco();
    // A bobina estreita não comporta as 44 barras com módulo legível: vão dois códigos de 22.
    if (m_diagramacao.papel == DiagramacaoDoExtrato::Papel::Mm58) {
        codigo(CodigoDeBarras::code128(id.chave.left(22)));
        codigo(CodigoDeBarras::code128(id.chave.mid(22)));
    } else {
        codigo(CodigoDeBarras::code128(id.chave));
    }
    espaco();
    // Um QR code sem a assinatura do próprio documento não se valida: melhor nenhum, e o motivo.
    if (id.assinaturaQrCode.isEmpty())
        texto(id.semQrCode, false, true);
    else
        codigo(CodigoDeBarras::qrCode(conteudoDoQrCode(id)));
    espaco();
}

void MontadorDoExtrato::texto(const QString &texto, bool negrito, bool condensada)
{
    // Wraps to the column count of the chosen font: 64 or 42 for condensed, 48 or 32 for normal.
    for (const QString &linha : TextoDoExtrato::quebra(texto, m_diagramacao.colunas(condensada)))
        m_diagramacao.linhas << LinhaDoExtrato{LinhaDoExtrato::Tipo::Texto, linha, condensada, negrito, {}};
}

void MontadorDoExtrato::centro(const QString &texto, bool negrito, bool condensada)
{
    const int colunas = m_diagramacao.colunas(condensada);
    // Each wrapped piece is centred on its own within the same column count.
    for (const QString &linha : TextoDoExtrato::quebra(texto, colunas))
        m_diagramacao.linhas << LinhaDoExtrato{LinhaDoExtrato::Tipo::Texto, TextoDoExtrato::centralizado(linha, colunas),
                                               condensada, negrito, {}};
}

void MontadorDoExtrato::valor(const QString &rotulo, const QString &valor, bool negrito, bool condensada)
{
    // Label on the left, value on the right; emDuasColunas may return several lines when they do
    // not fit together.
    for (const QString &linha : TextoDoExtrato::emDuasColunas(rotulo, valor, m_diagramacao.colunas(condensada)))
        m_diagramacao.linhas << LinhaDoExtrato{LinhaDoExtrato::Tipo::Texto, linha, condensada, negrito, {}};
}

void MontadorDoExtrato::traco()
{
    // A dash line carries no text; its length is decided on output from the paper width.
    m_diagramacao.linhas << LinhaDoExtrato{LinhaDoExtrato::Tipo::Traco, {}, false, false, {}};
}

void MontadorDoExtrato::espaco()
{
    m_diagramacao.linhas << LinhaDoExtrato{LinhaDoExtrato::Tipo::Espaco, {}, false, false, {}};
}

void MontadorDoExtrato::codigo(const CodigoDeBarras &codigo)
{
    // An invalid code becomes a condensed text line with its error, so the rest of the extract
    // still prints.
    if (!codigo.valido()) {
        texto(QStringLiteral("[código não gerado: %1]").arg(codigo.erro()), false, true);
        return;
    }
    m_diagramacao.linhas << LinhaDoExtrato{LinhaDoExtrato::Tipo::Codigo, {}, false, false, codigo};
}
