#ifndef SERVIDORNTPLOCAL_H
#define SERVIDORNTPLOCAL_H

#include <QObject>
#include <QUdpSocket>

// Servidor de hora em 127.0.0.1: responde cada consulta com a hora do sistema (estrato 1).
class ServidorNtpLocal : public QObject
{
    Q_OBJECT
public:
    explicit ServidorNtpLocal(QObject *parent = nullptr);

    bool escuta(quint16 porta, QString *erro);
    quint16 porta() const { return m_socket.localPort(); }

private slots:
    void responde();

private:
    QUdpSocket m_socket;
};

#endif
