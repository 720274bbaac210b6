#include "PreviaDoExtrato.h"

#include "ITelaDaInterface.h"
#include "LeitorDeCFe.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"

#include <QActionGroup>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include <memory>

namespace {

const QString tituloDoAviso = QStringLiteral("Extrato do CF-e");

void avisa(const QString &texto)
{
    qWarning("[PreviaDoExtrato] %s", qUtf8Printable(texto));
    ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, tituloDoAviso, texto);
}

// A bobina da loja na barra da prévia: o extrato é diagramado de novo para a largura escolhida.
void adicionaLarguras(QPrintPreviewDialog *previa, const CFeDoExtrato &cfe,
                      const std::shared_ptr<DiagramacaoDoExtrato> &diagramacao)
{
    auto *barra = previa->findChild<QToolBar *>();
    auto *pagina = previa->findChild<QPrintPreviewWidget *>();
    if (!barra || !pagina)
        return;
    barra->addSeparator();
    auto *larguras = new QActionGroup(barra);
    const QList<QPair<QString, DiagramacaoDoExtrato::Papel>> papeis = {
        {QStringLiteral("80 mm"), DiagramacaoDoExtrato::Papel::Mm80},
        {QStringLiteral("58 mm"), DiagramacaoDoExtrato::Papel::Mm58},
    };
    for (const auto &papel : papeis) {
        QAction *acao = barra->addAction(papel.first);
        acao->setObjectName(papel.second == DiagramacaoDoExtrato::Papel::Mm80 ? QStringLiteral("bobina80")
                                                                             : QStringLiteral("bobina58"));
        acao->setToolTip(QStringLiteral("Bobina de ") + papel.first);
        acao->setCheckable(true);
        acao->setChecked(papel.second == diagramacao->papel);
        larguras->addAction(acao);
        QObject::connect(acao, &QAction::triggered, pagina, [cfe, diagramacao, pagina, papel = papel.second] {
            *diagramacao = MontadorDoExtrato::monta(cfe, papel);
            pagina->updatePreview();
        });
    }
}

QPrintPreviewDialog *criaComLido(QWidget *mae, const CFeDoExtrato &lido)
{
    auto diagramacao = std::make_shared<DiagramacaoDoExtrato>(
        MontadorDoExtrato::monta(lido, DiagramacaoDoExtrato::Papel::Mm80));
    auto *previa = new QPrintPreviewDialog(mae);
    previa->setAttribute(Qt::WA_DeleteOnClose);
    previa->setWindowTitle(QStringLiteral("Extrato No. %1").arg(lido.numero));
    previa->printer()->setPageSize(QPageSize(QPageSize::A4));
    previa->printer()->setDocName(QStringLiteral("Extrato CFe%1").arg(lido.tipo == CFeDoExtrato::Tipo::Venda
                                                                          ? lido.documento.chave
                                                                          : lido.cancelamento.chave));
    QObject::connect(previa, &QPrintPreviewDialog::paintRequested, previa,
                     [diagramacao](QPrinter *impressora) { PintorDoExtrato::pinta(impressora, *diagramacao); });
    adicionaLarguras(previa, lido, diagramacao);
    return previa;
}

void abre(QPrintPreviewDialog *previa, const QString &erro)
{
    if (!previa) {
        avisa(QStringLiteral("O extrato não pode ser mostrado.\n%1").arg(erro));
        return;
    }
    previa->exec();
}

} // namespace

QPrintPreviewDialog *PreviaDoExtrato::cria(QWidget *mae, const QByteArray &cfe, QString *erro, const QByteArray &venda)
{
    CFeDoExtrato lido;
    if (!LeitorDeCFe::le(cfe, &lido, erro))
        return nullptr;
    QString semVenda;
    if (lido.tipo == CFeDoExtrato::Tipo::Cancelamento && !venda.isEmpty()
        && !LeitorDeCFe::leVendaCancelada(venda, &lido, &semVenda))
        lido.documento.semQrCode = QStringLiteral("QR code da venda não impresso: %1").arg(semVenda);
    return criaComLido(mae, lido);
}

void PreviaDoExtrato::mostra(QWidget *mae, const QByteArray &cfe, const QByteArray &venda)
{
    QString erro;
    abre(cria(mae, cfe, &erro, venda), erro);
}

void PreviaDoExtrato::mostraArquivo(QWidget *mae, const QString &caminho)
{
    QByteArray conteudo;
    CFeDoExtrato lido;
    QString erro;
    if (!LeitorDeCFe::leArquivo(caminho, &conteudo, &erro))
        return avisa(QStringLiteral("Não foi possível ler o CF-e: %1").arg(erro));
    if (!LeitorDeCFe::le(conteudo, &lido, &erro))
        return abre(nullptr, erro);
    if (lido.tipo == CFeDoExtrato::Tipo::Cancelamento)
        LeitorDeCFe::procuraVendaAoLado(caminho, &lido);
    abre(criaComLido(mae, lido), erro);
}
