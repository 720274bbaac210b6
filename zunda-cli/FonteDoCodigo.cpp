/*
 * Reads the secret code from the first configured source; only the file and stdin paths can fail,
 * and a chosen file that fails never falls through to stdin or the variable.
 */
#include "FonteDoCodigo.h"

#include "SegredoNaMemoria.h"

bool FonteDoCodigo::le(QString *codigo, QString *erro) const
{
    SegredoNaMemoria::protege();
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

bool FonteDoCodigo::leArquivo(QString *codigo, QString *erro) const
{
    QByteArray linha;
    if (!primeiraLinhaSoDoUsuario(arquivo, &linha, erro))
        return false;
    *codigo = QString::fromUtf8(linha).trimmed();
    if (codigo->isEmpty()) {
        *erro = QStringLiteral("arquivo do código vazio: %1").arg(arquivo);
        return false;
    }
    return true;
}
