#ifndef CONFERENCIANATELA_H
#define CONFERENCIANATELA_H

#include <QLabel>

// O resultado da conferência local do arquivo escolhido, no diálogo de venda, antes do envio.
// Só avisa: o botão de enviar continua valendo, porque quem decide é o equipamento.
class ConferenciaNaTela : public QLabel
{
    Q_OBJECT
public:
    explicit ConferenciaNaTela(QWidget *parent = nullptr);

    void confere(const QByteArray &documento);
    void limpa();
};

#endif
