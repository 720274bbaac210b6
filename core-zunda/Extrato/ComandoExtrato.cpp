/*
 * Command-line entry for extrato-cfe. executa wraps gera so that no exception escapes. gera parses
 * the options into a Pedido, reads the CF-e through LeitorDeCFe and builds one
 * DiagramacaoDoExtrato with MontadorDoExtrato. It then renders that layout to PDF, to ESC/POS
 * bytes, or to both. Progress lines go to saida; failures go to erros prefixed with "extrato-cfe:
 * ". The return value is Sucesso, UsoErrado or Falha.
 */
#include "ComandoExtrato.h"

#include "EscPosDoExtrato.h"
#include "LeitorDeCFe.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"

#include <QFile>
#include <QPdfWriter>
#include <QTextStream>

#include <exception>

namespace {

// Options as parsed; an empty pdf or escPos means that output is not written. The defaults are an
// 80 mm roll and code page 850.
struct Pedido
{
    QString arquivo, pdf, escPos, consulta;
    DiagramacaoDoExtrato::Papel papel = DiagramacaoDoExtrato::Papel::Mm80;
    PaginaDeCodigo::Tabela tabela = PaginaDeCodigo::Tabela::Cp850;
    bool ajuda = false;
};

// Lê as opções; devolve o problema, ou vazio.
QString lePedido(const QStringList &argumentos, Pedido *pedido)
{
    // Options and the file name may come in any order; a repeated option such as --pdf keeps its
    // last value.
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString &argumento = argumentos.at(i);
        // Help stops parsing at once. "--help --bogus" prints help, but "--bogus --help" fails on
        // the unknown option before help is reached.
        if (argumento == QLatin1String("--help") || argumento == QLatin1String("-h")) {
            pedido->ajuda = true;
            return QString();
        }
        const bool temValor = argumento == QLatin1String("--pdf") || argumento == QLatin1String("--escpos")
                              || argumento == QLatin1String("--largura") || argumento == QLatin1String("--pagina")
                              || argumento == QLatin1String("--consulta");
        // A value-taking option at the very end, as in "x.xml --pdf", is a usage error instead of
        // reading past the list.
        if (temValor && i + 1 >= argumentos.size())
            return QStringLiteral("a opção %1 precisa de um valor").arg(argumento);
        // ++i consumes the value, so a value such as "-saida.pdf" is taken literally and not
        // parsed as an option.
        const QString valor = temValor ? argumentos.at(++i) : QString();
        if (argumento == QLatin1String("--pdf"))
            pedido->pdf = valor;
        else if (argumento == QLatin1String("--escpos"))
            pedido->escPos = valor;
        else if (argumento == QLatin1String("--consulta"))
            pedido->consulta = valor;
        else if (argumento == QLatin1String("--largura")) {
            if (valor != QLatin1String("80") && valor != QLatin1String("58"))
                return QStringLiteral("largura de papel \"%1\" não aceita: use 80 ou 58").arg(valor);
            pedido->papel = valor == QLatin1String("80") ? DiagramacaoDoExtrato::Papel::Mm80
                                                         : DiagramacaoDoExtrato::Papel::Mm58;
        } else if (argumento == QLatin1String("--pagina")) {
            if (valor != QLatin1String("850") && valor != QLatin1String("860"))
                return QStringLiteral("página de código \"%1\" não aceita: use 850 ou 860").arg(valor);
            pedido->tabela = valor == QLatin1String("850") ? PaginaDeCodigo::Tabela::Cp850 : PaginaDeCodigo::Tabela::Cp860;
        } else if (argumento.startsWith(QLatin1Char('-')) && argumento.size() > 1)
            return QStringLiteral("opção desconhecida: %1").arg(argumento);
        else if (!pedido->arquivo.isEmpty())
            return QStringLiteral("mais de um arquivo de CF-e: \"%1\" e \"%2\"").arg(pedido->arquivo, argumento);
        else
            pedido->arquivo = argumento;
    }
    // Checked after the loop, so every option is validated first; at least one output is required.
    if (pedido->arquivo.isEmpty())
        return QStringLiteral("falta o arquivo XML do CF-e");
    if (pedido->pdf.isEmpty() && pedido->escPos.isEmpty())
        return QStringLiteral("nada a fazer: informe --pdf e/ou --escpos");
    return QString();
}

bool gravaPdf(const QString &caminho, const DiagramacaoDoExtrato &diagramacao)
{
    QPdfWriter pdf(caminho);
    pdf.setTitle(QStringLiteral("Extrato do CF-e"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // Success from the painter is not enough: an output file of zero bytes, or one that cannot be
    // sized, also counts as failure.
    return PintorDoExtrato::pinta(&pdf, diagramacao) && QFile(caminho).size() > 0;
}

// Arquivo comum ou dispositivo de impressora: os mesmos bytes, por inteiro.
bool gravaBytes(const QString &caminho, const QByteArray &bytes, QString *erro)
{
    QFile destino(caminho);
    // The same call serves a regular file and a printer device path.
    if (!destino.open(QIODevice::WriteOnly)) {
        *erro = destino.errorString();
        return false;
    }
    // A short write or a failed flush is reported, so a ticket that was only partly sent does not
    // pass as success.
    if (destino.write(bytes) != bytes.size() || !destino.flush()) {
        *erro = destino.errorString();
        return false;
    }
    return true;
}

} // namespace

QString ComandoExtrato::ajuda()
{
    return QStringLiteral(
        "Uso: extrato-cfe ARQUIVO.xml [--pdf SAIDA.pdf] [--escpos DISPOSITIVO|ARQUIVO] [--largura 80|58]\n"
        "                 [--pagina 850|860] [--consulta TEXTO]\n"
        "\n"
        "Gera o extrato de um CF-e emitido (venda ou cancelamento), lido do XML ou do seu base64.\n"
        "\n"
        "  --pdf SAIDA.pdf      grava o extrato em PDF (página A4, a bobina centrada)\n"
        "  --escpos DESTINO     grava os comandos da impressora térmica num arquivo ou dispositivo\n"
        "  --largura 80|58      largura da bobina em milímetros (padrão 80)\n"
        "  --pagina 850|860     página de código da impressora térmica (padrão 850)\n"
        "  --consulta TEXTO     linha final dizendo ao consumidor onde consultar o cupom\n"
        "  --help               mostra esta ajuda\n");
}

// Nenhuma exceção sai do comando: vira mensagem e código de falha.
int ComandoExtrato::executa(const QStringList &argumentos, QTextStream &saida, QTextStream &erros)
{
    // Anything thrown from parsing, layout or output becomes one message on erros and the code
    // Falha.
    try {
        return gera(argumentos, saida, erros);
    } catch (const std::exception &e) {
        erros << QStringLiteral("extrato-cfe: falha inesperada: %1").arg(QString::fromLocal8Bit(e.what())) << Qt::endl;
    } catch (...) {
        erros << QStringLiteral("extrato-cfe: falha inesperada") << Qt::endl;
    }
    return Falha;
}

int ComandoExtrato::gera(const QStringList &argumentos, QTextStream &saida, QTextStream &erros)
{
    const auto falha = [&erros](int codigo, const QString &texto) {
        erros << QStringLiteral("extrato-cfe: ") << texto << Qt::endl;
        return codigo;
    };
    Pedido pedido;
    const QString problema = lePedido(argumentos, &pedido);
    // A help request goes to saida with Sucesso; a usage problem goes to erros followed by the
    // same help, with UsoErrado.
    if (pedido.ajuda) {
        saida << ajuda();
        return Sucesso;
    }
    if (!problema.isEmpty())
        return falha(UsoErrado, problema + QLatin1Char('\n') + ajuda());
    QFile arquivo(pedido.arquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        return falha(Falha, QStringLiteral("não foi possível ler %1: %2").arg(pedido.arquivo, arquivo.errorString()));
    CFeDoExtrato cfe;
    QString erro;
    // LeitorDeCFe fills cfe or explains the failure in erro; per the help text, the file may hold
    // the XML or its base64.
    if (!LeitorDeCFe::le(arquivo.readAll(), &cfe, &erro))
        return falha(Falha, QStringLiteral("%1: %2").arg(pedido.arquivo, erro));
    // One layout feeds both outputs; the roll width and the optional consulta line are fixed here.
    const DiagramacaoDoExtrato diagramacao = MontadorDoExtrato::monta(cfe, pedido.papel, pedido.consulta);
    // The PDF is written first; if it fails, the ESC/POS output is never attempted.
    if (!pedido.pdf.isEmpty()) {
        if (!gravaPdf(pedido.pdf, diagramacao))
            return falha(Falha, QStringLiteral("não foi possível gravar o PDF em %1").arg(pedido.pdf));
        saida << QStringLiteral("PDF gravado em %1").arg(pedido.pdf) << Qt::endl;
    }
    if (!pedido.escPos.isEmpty()) {
        // The chosen code page, 850 unless --pagina 860 was given, decides how the text is encoded
        // for the printer.
        const QByteArray bytes = EscPosDoExtrato::gera(diagramacao, PaginaDeCodigo(pedido.tabela));
        if (!gravaBytes(pedido.escPos, bytes, &erro))
            return falha(Falha, QStringLiteral("não foi possível gravar em %1: %2").arg(pedido.escPos, erro));
        // Reports the number of bytes written, so a caller can tell an empty ticket from a full
        // one.
        saida << QStringLiteral("%1 bytes enviados para %2").arg(bytes.size()).arg(pedido.escPos) << Qt::endl;
    }
    return Sucesso;
}
