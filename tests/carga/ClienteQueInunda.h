#ifndef CLIENTEQUEINUNDA_H
#define CLIENTEQUEINUNDA_H

#include <QByteArray>

#include <atomic>
#include <thread>

// Um cliente que manda a mesma mensagem muitas vezes, sem ler nada, numa thread própria com um
// socket bloqueante: quando a ponte para de ler, o envio trava no sistema e o cliente espera,
// como um programa comum. Para (e fecha a conexão) no fim das repetições ou em para().
class ClienteQueInunda
{
public:
    ClienteQueInunda(quint16 porta, QByteArray mensagem, int repeticoes);
    ~ClienteQueInunda();
    ClienteQueInunda(const ClienteQueInunda &) = delete;
    ClienteQueInunda &operator=(const ClienteQueInunda &) = delete;

    qint64 bytesEnviados() const { return m_enviados; }
    qint64 bytesNoTotal() const { return qint64(m_mensagem.size()) * m_repeticoes; }
    bool terminou() const { return m_terminou; }
    void para();

private:
    void envia(quint16 porta);

    const QByteArray m_mensagem;
    const int m_repeticoes;
    std::atomic<int> m_descritor{-1};
    std::atomic<qint64> m_enviados{0};
    std::atomic<bool> m_terminou{false};
    std::thread m_thread;
};

#endif
