#ifndef RETRANSMISSORDEBYTES_H
#define RETRANSMISSORDEBYTES_H

#include <QString>

#include <atomic>
#include <thread>

// A base das medidas da cadeia: copia bytes entre uma conexão TCP em 127.0.0.1 e a porta serial
// do equipamento, sem olhar o que passa e sem pausa. É o mínimo que qualquer ponte faz.
// Uma conexão por vez; a que chega substitui a anterior, como a biblioteca usa uma por chamada.
class RetransmissorDeBytes
{
public:
    explicit RetransmissorDeBytes(const QString &portaSerial);
    ~RetransmissorDeBytes();
    RetransmissorDeBytes(const RetransmissorDeBytes &) = delete;
    RetransmissorDeBytes &operator=(const RetransmissorDeBytes &) = delete;

    bool pronto() const { return m_escuta >= 0 && m_serial >= 0; }
    quint16 porta() const { return m_porta; }

private:
    void copia();
    void aceita();
    void repassa(int de, int para);

    int m_escuta = -1;
    int m_serial = -1;
    int m_cliente = -1;
    quint16 m_porta = 0;
    std::atomic<bool> m_encerrar{false};
    std::thread m_thread;
};

#endif
