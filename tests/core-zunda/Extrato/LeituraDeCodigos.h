#ifndef LEITURADECODIGOS_H
#define LEITURADECODIGOS_H

#include <QStringList>

// Lê de volta, com programas independentes do nosso código (pdftoppm e zbarimg), os códigos de
// barras e QR codes de um PDF ou de uma imagem. Cada código vem como "TIPO:conteúdo"
// ("QR-Code:...", "CODE-128:..."); o erro diz o que falhou.
namespace LeituraDeCodigos {

QStringList doPdf(const QString &pdf, QString *erro);
// O texto do PDF (pdftotext, no leiaute das linhas).
QString textoDoPdf(const QString &pdf, QString *erro);
QStringList daImagem(const QString &imagem, QString *erro);

} // namespace LeituraDeCodigos

#endif
