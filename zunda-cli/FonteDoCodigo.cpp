#include "FonteDoCodigo.h"

#include <QFile>
#include <QFileInfo>

bool FonteDoCodigo::le(QString *codigo, QString *erro) const
{
    codigo->clear();
    if (!arquivo.isEmpty())
        return leArquivo(codigo, erro);
    if (entradaPadrao) {
        *codigo = linhaDaEntrada(pedido).trimmed();
        if (codigo->isEmpty()) {
            *erro = QStringLiteral("a entrada padrão não trouxe o código");
            return false;
        }
        return true;
    }
    if (!variavel.isEmpty())
        *codigo = qEnvironmentVariable(qPrintable(variavel)).trimmed();
    return true;
}

// Um arquivo que outros podem ler ou trocar entrega o código a eles: recusado antes de ser lido.
bool FonteDoCodigo::leArquivo(QString *codigo, QString *erro) const
{
    const QFileInfo informacoes(arquivo);
    if (!informacoes.isFile() || !informacoes.isReadable()) {
        *erro = QStringLiteral("arquivo do código não encontrado ou ilegível: %1").arg(arquivo);
        return false;
    }
    if (!soDoUsuario(informacoes)) {
        *erro = QStringLiteral("o arquivo do código %1 deve ser do usuário e só ele pode lê-lo (chmod 600)")
                    .arg(arquivo);
        return false;
    }
    QFile leitura(arquivo);
    if (!leitura.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *erro = QStringLiteral("arquivo do código ilegível: %1").arg(arquivo);
        return false;
    }
    *codigo = QString::fromUtf8(leitura.readLine()).trimmed();
    if (codigo->isEmpty()) {
        *erro = QStringLiteral("arquivo do código vazio: %1").arg(arquivo);
        return false;
    }
    return true;
}
