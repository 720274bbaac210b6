#ifndef ENLACEDETESTE_H
#define ENLACEDETESTE_H

#include "IDeviceCom.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QVector>

// Enlace falso: guarda o que lhe mandam escrever e quando pedem para reconectar.
class EnlaceDeTeste : public IDeviceCom
{
    Q_OBJECT
public:
    struct Envio
    {
        QByteArray dados;
        QIODevice *conexao;
    };

    EnlaceDeTeste();

    void envia(const std::string &dados, QIODevice *conexao) override;
    void reiniciaConexao() override;
    void retomaLeitura(QIODevice *conexao) override;

    QVector<Envio> envios() const;
    // Milissegundos, desde a criação do enlace, de cada pedido de reconexão.
    QVector<qint64> reinicios() const;
    // As conexões liberadas para a próxima leitura, na ordem.
    QVector<QIODevice *> retomadas() const;

    // Emite `recebe` numa thread à parte, como os enlaces que têm thread própria.
    void recebeDeOutraThread(const QByteArray &dados, QIODevice *conexao);

private:
    mutable QMutex m_mutex;
    QVector<Envio> m_envios;
    QVector<qint64> m_reinicios;
    QVector<QIODevice *> m_retomadas;
    QElapsedTimer m_relogio;
};

#endif
