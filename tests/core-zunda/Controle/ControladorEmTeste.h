#ifndef CONTROLADOREMTESTE_H
#define CONTROLADOREMTESTE_H

#include "ViewDeTeste.h"

// Um controlador na thread dos controladores e a tela de teste ligada a ele.
template <typename Controle>
class ControladorEmTeste
{
public:
    ControladorEmTeste()
        : m_controle(new Controle)
        , m_view(m_controle)
    {
    }
    ~ControladorEmTeste() { m_controle->deleteLater(); }

    ViewDeTeste::Desfecho consulta(const IC_param &pedido) { return m_view.consulta(pedido); }

private:
    Controle *m_controle;
    ViewDeTeste m_view;
};

#endif
