#ifndef POSICAONATELA_H
#define POSICAONATELA_H

class QWidget;

// Onde as janelas de cima aparecem: sobre a janela de quem as abriu, e sempre inteiras na área livre
// da tela dela. Centrada sobre uma janela pequena perto da borda, uma janela grande sairia da tela.
class PosicaoNaTela
{
public:
    // Centra `janela` sobre a janela de `mae` (nada quando `mae` é nula) e a traz para dentro da tela.
    static void centraSobre(QWidget *janela, const QWidget *mae);
    // Fica do tamanho da área livre, no máximo, e inteira dentro dela.
    static void cabeNaTela(QWidget *janela);
};

#endif
