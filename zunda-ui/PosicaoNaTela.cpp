#include "PosicaoNaTela.h"

#include <QScreen>
#include <QWidget>

namespace {

// O canto de cima à esquerda da caixa trazida para dentro da área livre; maior que ela, o canto
// de cima à esquerda fica à vista.
QPoint dentroDa(QRect caixa, const QRect &livre)
{
    caixa.moveRight(qMin(caixa.right(), livre.right()));
    caixa.moveBottom(qMin(caixa.bottom(), livre.bottom()));
    caixa.moveLeft(qMax(caixa.left(), livre.left()));
    caixa.moveTop(qMax(caixa.top(), livre.top()));
    return caixa.topLeft();
}

} // namespace

// Antes de aparecer, a janela ainda não tem tela: vale a de quem a abriu. O tamanho fica como quem
// a abriu o escolheu (a prévia, larga para a barra inteira).
void PosicaoNaTela::centraSobre(QWidget *janela, const QWidget *mae)
{
    if (!mae)
        return;
    const QWidget *principal = mae->window();
    QRect caixa(principal->geometry().center() - janela->rect().center(), janela->size());
    if (const QScreen *tela = principal->screen())
        caixa.moveTopLeft(dentroDa(caixa, tela->availableGeometry()));
    janela->move(caixa.topLeft());
}

void PosicaoNaTela::cabeNaTela(QWidget *janela)
{
    const QScreen *tela = janela->screen();
    if (!tela)
        return;
    const QRect livre = tela->availableGeometry();
    const QSize moldura = janela->frameGeometry().size() - janela->size();
    janela->resize(qMin(janela->width(), livre.width() - moldura.width()),
                   qMin(janela->height(), livre.height() - moldura.height()));
    janela->move(dentroDa(janela->frameGeometry(), livre));
}
