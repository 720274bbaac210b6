#ifndef TEMPOLIMITEDABIBLIOTECA_H
#define TEMPOLIMITEDABIBLIOTECA_H

#include <QByteArray>

// Troca o tempo limite da biblioteca do driver (lido a cada chamada) enquanto vive; depois volta
// ao anterior. Só na thread principal, sem chamadas de outras threads em andamento.
class TempoLimiteDaBiblioteca
{
public:
    explicit TempoLimiteDaBiblioteca(int milissegundos);
    ~TempoLimiteDaBiblioteca();
    TempoLimiteDaBiblioteca(const TempoLimiteDaBiblioteca &) = delete;
    TempoLimiteDaBiblioteca &operator=(const TempoLimiteDaBiblioteca &) = delete;

    int milissegundos() const { return m_milissegundos; }

private:
    int m_milissegundos;
    QByteArray m_anterior;
};

#endif
