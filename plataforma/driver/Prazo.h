#ifndef PRAZO_H
#define PRAZO_H

#include <algorithm>
#include <chrono>

// Instante em que uma chamada desiste: vale para a chamada inteira (esperar a vez, conectar,
// enviar e aguardar a resposta), de modo que nenhuma passa do tempo limite configurado.
class Prazo
{
public:
    using Relogio = std::chrono::steady_clock;

    static Prazo daquiA(int milissegundos)
    {
        return Prazo(Relogio::now() + std::chrono::milliseconds(milissegundos));
    }

    Relogio::time_point instante() const { return m_instante; }
    bool esgotado() const { return Relogio::now() >= m_instante; }

    // Milissegundos que faltam, arredondados para cima (0 só quando já passou).
    int restanteMs() const
    {
        const auto falta = m_instante - Relogio::now();
        if (falta <= Relogio::duration::zero())
            return 0;
        return int(std::chrono::ceil<std::chrono::milliseconds>(falta).count());
    }

private:
    explicit Prazo(Relogio::time_point instante) : m_instante(instante) {}

    Relogio::time_point m_instante;
};

#endif
