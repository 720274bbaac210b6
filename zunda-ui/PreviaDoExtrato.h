#ifndef PREVIADOEXTRATO_H
#define PREVIADOEXTRATO_H

#include <QByteArray>
#include <QString>

class QPrintPreviewDialog;
class QWidget;

// A prévia de impressão do extrato de um CF-e emitido (XML ou base64): zoom, impressão e
// gravação em PDF pelo diálogo do Qt. Um CF-e recusado vira uma caixa de aviso com o motivo.
class PreviaDoExtrato
{
public:
    // Abre a prévia e espera o usuário fechá-la; depois de uma impressão, diz para onde ela foi.
    // Num cancelamento, `venda` é o CF-e da venda cancelada, cuja assinatura vai no QR code dela.
    static void mostra(QWidget *mae, const QByteArray &cfe, const QByteArray &venda = QByteArray());
    // A prévia pronta, sem abrir, na largura da página e sobre a janela da mãe; nula quando o CF-e é
    // recusado (o motivo vai em `erro`). Quem a recebe a apaga.
    static QPrintPreviewDialog *cria(QWidget *mae, const QByteArray &cfe, QString *erro,
                                     const QByteArray &venda = QByteArray());
    // Lê o arquivo e abre a prévia (a venda de um cancelamento procurada ao lado); arquivo
    // ilegível também vira aviso.
    static void mostraArquivo(QWidget *mae, const QString &caminho);
};

#endif
