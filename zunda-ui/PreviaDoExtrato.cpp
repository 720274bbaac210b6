#include "PreviaDoExtrato.h"

#include "ITelaDaInterface.h"
#include "PosicaoNaTela.h"
#include "LeitorDeCFe.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLayout>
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

// A página na largura da janela, com o botão da barra marcado como se o usuário o tivesse clicado:
// na página inteira, o cupom estreito numa folha A4 fica pequeno demais para ler.
void ajustaALargura(QPrintPreviewDialog *previa)
{
    const QString ajustaLargura = QCoreApplication::translate("QPrintPreviewDialog", "Fit width");
    for (QAction *acao : previa->findChildren<QAction *>()) {
        if (acao->text() == ajustaLargura) {
            acao->trigger();
            return;
        }
    }
    if (auto *pagina = previa->findChild<QPrintPreviewWidget *>())
        pagina->fitToWidth();
}

// Larga o bastante para a barra inteira: a escolha da bobina, no fim dela, não pode ir para o ».
void cabeABarra(QPrintPreviewDialog *previa)
{
    auto *barra = previa->findChild<QToolBar *>();
    if (!barra || !previa->layout())
        return;
    const QMargins margens = previa->layout()->contentsMargins();
    const int largura = barra->sizeHint().width() + margens.left() + margens.right();
    const QSize inicial = previa->sizeHint();
    previa->resize(qMax(inicial.width(), largura), qMax(inicial.height(), 700));
}

// O que a impressão fez: num arquivo, onde ele ficou; numa impressora, qual.
void contaOndeFoi(const QPrinter &impressora)
{
    const QString texto = impressora.outputFileName().isEmpty()
                              ? QStringLiteral("Extrato enviado para a impressora %1.").arg(impressora.printerName())
                              : QStringLiteral("Extrato gravado em %1.")
                                    .arg(QFileInfo(impressora.outputFileName()).absoluteFilePath());
    ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao, tituloDoAviso, texto);
}

QPrintPreviewDialog *criaComLido(QWidget *mae, const CFeDoExtrato &lido)
{
    auto diagramacao = std::make_shared<DiagramacaoDoExtrato>(
        MontadorDoExtrato::monta(lido, DiagramacaoDoExtrato::Papel::Mm80));
    auto *previa = new QPrintPreviewDialog;
    previa->setWindowModality(Qt::ApplicationModal);
    previa->setWindowTitle(QStringLiteral("Extrato No. %1").arg(lido.numero));
    previa->printer()->setPageSize(QPageSize(QPageSize::A4));
    previa->printer()->setDocName(QStringLiteral("Extrato CFe%1").arg(lido.tipo == CFeDoExtrato::Tipo::Venda
                                                                          ? lido.documento.chave
                                                                          : lido.cancelamento.chave));
    QObject::connect(previa, &QPrintPreviewDialog::paintRequested, previa,
                     [diagramacao](QPrinter *impressora) { PintorDoExtrato::pinta(impressora, *diagramacao); });
    adicionaLarguras(previa, lido, diagramacao);
    cabeABarra(previa);
    ajustaALargura(previa);
    PosicaoNaTela::centraSobre(previa, mae);
    return previa;
}

void abre(QPrintPreviewDialog *criada, const QString &erro)
{
    const std::unique_ptr<QPrintPreviewDialog> previa(criada);
    if (!previa) {
        avisa(QStringLiteral("O extrato não pode ser mostrado.\n%1").arg(erro));
        return;
    }
    // A prévia só termina aceita depois de imprimir.
    if (previa->exec() == QDialog::Accepted)
        contaOndeFoi(*previa->printer());
}

} // namespace

// Sem janela mãe: as folhas de estilo das nossas janelas passariam aos diálogos de impressão e de
// página que o Qt abre a partir da prévia. A mãe só dá o lugar na tela.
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
