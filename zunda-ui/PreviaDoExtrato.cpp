#include "PreviaDoExtrato.h"

#include "ITelaDaInterface.h"
#include "LeitorDeCFe.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

const QString tituloDoAviso = QStringLiteral("Extrato do CF-e");

void avisa(const QString &texto)
{
    ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, tituloDoAviso, texto);
}

} // namespace

QPrintPreviewDialog *PreviaDoExtrato::cria(QWidget *mae, const QByteArray &cfe, QString *erro)
{
    CFeDoExtrato lido;
    if (!LeitorDeCFe::le(cfe, &lido, erro))
        return nullptr;
    const DiagramacaoDoExtrato diagramacao = MontadorDoExtrato::monta(lido, DiagramacaoDoExtrato::Papel::Mm80);
    auto *previa = new QPrintPreviewDialog(mae);
    previa->setAttribute(Qt::WA_DeleteOnClose);
    previa->setWindowTitle(QStringLiteral("Extrato No. %1").arg(lido.numero));
    previa->printer()->setPageSize(QPageSize(QPageSize::A4));
    previa->printer()->setDocName(QStringLiteral("Extrato CFe%1").arg(lido.tipo == CFeDoExtrato::Tipo::Venda
                                                                          ? lido.documento.chave
                                                                          : lido.cancelamento.chave));
    QObject::connect(previa, &QPrintPreviewDialog::paintRequested, previa,
                     [diagramacao](QPrinter *impressora) { PintorDoExtrato::pinta(impressora, diagramacao); });
    return previa;
}

void PreviaDoExtrato::mostra(QWidget *mae, const QByteArray &cfe)
{
    QString erro;
    QPrintPreviewDialog *previa = cria(mae, cfe, &erro);
    if (!previa) {
        avisa(QStringLiteral("O extrato não pode ser mostrado.\n%1").arg(erro));
        return;
    }
    previa->exec();
}

void PreviaDoExtrato::mostraArquivo(QWidget *mae, const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        avisa(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
        return;
    }
    mostra(mae, arquivo.readAll());
}
