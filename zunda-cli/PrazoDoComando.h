#ifndef PRAZODOCOMANDO_H
#define PRAZODOCOMANDO_H

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <thread>

// O prazo de uma execução inteira, como a monitoração espera: esgotado, imprime o desfecho
// preparado e encerra o processo, esteja ele onde estiver (numa chamada do driver que só desiste
// depois do próprio tempo limite, lendo a entrada...).
class PrazoDoComando
{
public:
    PrazoDoComando(int segundos, const QByteArray &saidaAoEsgotar, int codigoAoEsgotar);
    // O desfecho normal vai ser impresso: o prazo não vale mais.
    ~PrazoDoComando();
    PrazoDoComando(const PrazoDoComando &) = delete;
    PrazoDoComando &operator=(const PrazoDoComando &) = delete;

private:
    void espera(int segundos);

    QByteArray m_saida;
    int m_codigo;
    std::mutex m_trava;
    std::condition_variable m_fim;
    bool m_encerrado = false;
    std::thread m_vigia;
};

#endif
