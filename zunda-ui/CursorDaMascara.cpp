#include "CursorDaMascara.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

CursorDaMascara::CursorDaMascara(QLineEdit *campo)
    : QObject(campo)
{
}

void CursorDaMascara::instalaEm(QLineEdit *campo)
{
    campo->installEventFilter(new CursorDaMascara(campo));
}

// O clique posiciona o cursor depois da entrada do foco; o ajuste espera o evento do mouse passar.
bool CursorDaMascara::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::MouseButtonRelease) {
        QPointer<QLineEdit> campo = qobject_cast<QLineEdit *>(objeto);
        QTimer::singleShot(0, this, [campo] {
            if (campo)
                ajusta(campo);
        });
    }
    return false;
}

void CursorDaMascara::ajusta(QLineEdit *campo)
{
    if (campo->hasSelectedText())
        return;
    const int vazia = primeiraPosicaoVazia(campo);
    if (campo->cursorPosition() > vazia)
        campo->setCursorPosition(vazia);
}

// O texto mostrado tem os separadores da máscara e um branco em cada posição ainda não preenchida.
int CursorDaMascara::primeiraPosicaoVazia(const QLineEdit *campo)
{
    const QString mostrado = campo->displayText();
    const int branco = mostrado.indexOf(QLatin1Char(' '));
    return branco < 0 ? mostrado.size() : branco;
}
