#ifndef CURSORDAMASCARA_H
#define CURSORDAMASCARA_H

#include <QObject>

class QLineEdit;

// Num campo com máscara, um clique depois do que já foi digitado deixaria o cursor no meio dos
// brancos, e os algarismos digitados sumiriam ou sairiam deslocados. Ao entrar no campo, por mouse
// ou teclado, o cursor vai para a primeira posição vazia quando estiver além dela.
class CursorDaMascara : public QObject
{
    Q_OBJECT
public:
    static void instalaEm(QLineEdit *campo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    explicit CursorDaMascara(QLineEdit *campo);
    static int primeiraPosicaoVazia(const QLineEdit *campo);
    static void ajusta(QLineEdit *campo);
};

#endif
