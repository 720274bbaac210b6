#include "ComandoExtrato.h"

#include "EscPosDoExtrato.h"
#include "LeitorDeCFe.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <exception>

namespace {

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

// Um destino aceito é um arquivo ou dispositivo que se pode gravar, ou um arquivo novo num
// diretório que se pode gravar. Devolve o problema, ou vazio.
QString problemaDoDestino(const QString &caminho)
{
    const QFileInfo destino(caminho);
    if (destino.isDir())
        return QStringLiteral("%1 é um diretório").arg(caminho);
    if (destino.exists())
        return destino.isWritable() ? QString() : QStringLiteral("sem permissão de escrita em %1").arg(caminho);
    const QFileInfo diretorio(destino.absolutePath());
    if (!diretorio.isDir() || !diretorio.isWritable())
        return QStringLiteral("não é possível criar %1: diretório inexistente ou sem permissão de escrita").arg(caminho);
    return QString();
}

// Gravado ao lado e trocado no fim: um PDF pela metade nunca fica no lugar do pedido.
bool gravaPdf(const QString &caminho, const DiagramacaoDoExtrato &diagramacao, QString *erro)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        *erro = arquivo.errorString();
        return false;
    }
    bool pintado = false;
    {
        QPdfWriter pdf(&arquivo);
        pdf.setTitle(QStringLiteral("Extrato do CF-e"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        pintado = PintorDoExtrato::pinta(&pdf, diagramacao);
    }
    if (!pintado) {
        arquivo.cancelWriting();
        *erro = QStringLiteral("o extrato não pôde ser desenhado");
    }
    if (!arquivo.commit()) {
        if (pintado)
            *erro = arquivo.errorString();
        return false;
    }
    return true;
}

// Arquivo comum ou dispositivo de impressora: os mesmos bytes, por inteiro.
bool gravaBytes(const QString &caminho, const QByteArray &bytes, QString *erro)
{
    QFile destino(caminho);
    if (!destino.open(QIODevice::WriteOnly)) {
        *erro = destino.errorString();
        return false;
    }
    if (destino.write(bytes) != bytes.size() || !destino.flush()) {
        *erro = destino.errorString();
        return false;
    }
    return true;
}

QString comPrefixo(const QString &chave)
{
    return QStringLiteral("CFe") + chave;
}

} // namespace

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
    QString erro;
    if (!lePapel(pedido.largura, &papel, &erro) || !leTabela(pedido.pagina, &tabela, &erro))
        return recusa(Resultado::EntradaInvalida, erro);
    if (pedido.pdf.isEmpty() && pedido.escPos.isEmpty())
        return recusa(Resultado::EntradaInvalida, QStringLiteral("nada a fazer: informe --pdf e/ou --escpos"));
    CFeDoExtrato cfe;
    if (!LeitorDeCFe::le(pedido.cfe, &cfe, &erro))
        return recusa(Resultado::EntradaInvalida, QStringLiteral("%1: %2").arg(pedido.origem, erro));
    for (const QString &destino : {pedido.pdf, pedido.escPos}) {
        const QString problema = destino.isEmpty() ? QString() : problemaDoDestino(destino);
        if (!problema.isEmpty())
            return recusa(Resultado::EntradaInvalida, problema);
    }
    const bool venda = cfe.tipo == CFeDoExtrato::Tipo::Venda;
    resultado->tipo = venda ? QStringLiteral("venda") : QStringLiteral("cancelamento");
    resultado->chave = comPrefixo(venda ? cfe.documento.chave : cfe.cancelamento.chave);
    if (!venda)
        resultado->chaveCancelada = comPrefixo(cfe.documento.chave);

    const DiagramacaoDoExtrato diagramacao = MontadorDoExtrato::monta(cfe, papel, pedido.consulta);
    if (!pedido.pdf.isEmpty()) {
        if (!gravaPdf(pedido.pdf, diagramacao, &erro))
            return recusa(Resultado::FalhaAoGravar,
                          QStringLiteral("não foi possível gravar o PDF em %1: %2").arg(pedido.pdf, erro));
        resultado->pdf = pedido.pdf;
    }
    if (!pedido.escPos.isEmpty()) {
        const QByteArray bytes = EscPosDoExtrato::gera(diagramacao, PaginaDeCodigo(tabela));
        if (!gravaBytes(pedido.escPos, bytes, &erro))
            return recusa(Resultado::FalhaAoGravar,
                          QStringLiteral("não foi possível gravar em %1: %2").arg(pedido.escPos, erro));
        resultado->escPos = pedido.escPos;
        resultado->bytesEscPos = bytes.size();
    }
}
