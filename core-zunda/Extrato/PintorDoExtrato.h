#ifndef PINTORDOEXTRATO_H
#define PINTORDOEXTRATO_H

#include "DiagramacaoDoExtrato.h"

#include <QFont>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Desenha o extrato diagramado num dispositivo com páginas (prévia, impressora, PDF): a largura
// da bobina centrada na página, texto em fonte de largura fixa na grade de colunas da
// diagramação, barras e módulos como retângulos de tamanho inteiro em pixels do dispositivo.
// Uma página que não comporta a bobina recebe o extrato reduzido; um código nunca se parte entre
// duas páginas.
class PintorDoExtrato
{
public:
    static bool pinta(QPagedPaintDevice *dispositivo, const DiagramacaoDoExtrato &diagramacao);
    // Comprimento do extrato inteiro na largura da bobina, medido com as fontes do dispositivo.
    static double alturaMm(QPaintDevice *dispositivo, const DiagramacaoDoExtrato &diagramacao);

private:
    // Sem pintor, só mede.
    PintorDoExtrato(QPaintDevice *dispositivo, QPainter *pintor, const DiagramacaoDoExtrato &diagramacao,
                    double pixelsPorMm);

    double altura(const LinhaDoExtrato &linha) const;
    void desenha(const LinhaDoExtrato &linha, double y);
    void desenhaTexto(const QString &texto, bool negrito, bool condensada, double y);
    void desenhaCodigo(const CodigoDeBarras &codigo, double y);
    QFont fonte(bool negrito, bool condensada) const;

    QPaintDevice *m_dispositivo;
    QPainter *m_pintor;
    const DiagramacaoDoExtrato &m_diagramacao;
    double m_pixelsPorMm;
    double m_largura;
    QFont m_normal;
    QFont m_condensada;
};

#endif
