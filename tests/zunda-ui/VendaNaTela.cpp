/*
 * Drives a sale through the test window the way a person would. abreFuncoes types the activation
 * code and opens the functions page. vende writes a one-item venda.xml and clicks the sale button.
 * enviaPeloDialogo picks that file in the modal dialog, primes the test driver's answer and clicks
 * send. resposta builds the pipe-separated answer the driver returns. The dialog is found as the
 * active modal widget, so it must already be open when enviaPeloDialogo runs.
 */
#include "VendaNaTela.h"

#include "DialogVenda.h"
#include "JanelaEmTeste.h"
#include "ViewFuncoes.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTest>

namespace VendaNaTela {

void abreFuncoes(JanelaEmTeste &janela)
{
    janela.digitaCodigoDaAtivacao(QStringLiteral("codigo123"));
    janela.clica(QStringLiteral("toolButton_Funcao"));
}

QString resposta(const QByteArray &cfe, const QString &chave, const QString &consumidor)
{
    // Twelve fields joined by '|', with the CF-e base64-encoded and the key and consumer document
    // placed at fixed positions after it.
    return QStringList{"123", "06000", "0000", "Emitido com sucesso + conteúdo notas.", "", "",
                       QString::fromLatin1(cfe.toBase64()), "20240131120000", chave, "10.00", consumidor, "QRSIG"}
        .join(QLatin1Char('|'));
}

DialogVenda *dialogoAberto()
{
    return qobject_cast<DialogVenda *>(QApplication::activeModalWidget());
}

IC_param enviaPeloDialogo(JanelaEmTeste &janela, const QString &arquivo, const QString &resposta, const QString &funcao)
{
    janela.tela.arquivoParaAbrir = arquivo;
    DialogVenda *dialogo = dialogoAberto();
    clicaEm(dialogo, QStringLiteral("pushButton_abrirArquivo"));
    // The answer is registered and the spy attached before the send click, so the request the page
    // emits on that click is caught and can be awaited.
    janela.biblioteca.responde(funcao, resposta);
    QSignalSpy pedidos(janela.view<ViewFuncoes>(), &ViewFuncoes::executa);
    clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    return janela.esperaFim(pedidos);
}

IC_param vende(JanelaEmTeste &janela, const QString &resposta)
{
    const QString venda = janela.dir.filePath(QStringLiteral("venda.xml"));
    QFile arquivo(venda);
    if (!arquivo.open(QIODevice::WriteOnly))
        qFatal("sem venda.xml em %s", qUtf8Printable(janela.dir.path()));
    arquivo.write("<CFe><infCFe versaoDadosEnt=\"0.07\"><det><prod><xProd>Pão</xProd></prod></det></infCFe></CFe>");
    arquivo.close();
    janela.clica(QStringLiteral("pushButton_Vender"));
    return enviaPeloDialogo(janela, venda, resposta, QStringLiteral("EnviarDadosVenda"));
}

} // namespace VendaNaTela
