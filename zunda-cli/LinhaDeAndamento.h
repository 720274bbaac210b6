#ifndef LINHADEANDAMENTO_H
#define LINHADEANDAMENTO_H

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

// Uma linha de andamento na saída de erro, refeita a cada segundo, enquanto uma operação longa
// espera o equipamento. Só num terminal: num arquivo ou num pipe, nada é escrito.
class LinhaDeAndamento
{
public:
    explicit LinhaDeAndamento(const QString &texto);
    ~LinhaDeAndamento();

    LinhaDeAndamento(const LinhaDeAndamento &) = delete;
    LinhaDeAndamento &operator=(const LinhaDeAndamento &) = delete;

    static bool saidaDeErroEhTerminal();

private:
    void escreve();

    QString m_texto;
    QElapsedTimer m_relogio;
    QTimer m_timer;
    bool m_ativa;
};

#endif
