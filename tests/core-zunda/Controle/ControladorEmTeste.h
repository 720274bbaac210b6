#ifndef CONTROLADOREMTESTE_H
#define CONTROLADOREMTESTE_H

#include "ViewDeTeste.h"

#include <memory>

// Um controlador na thread dos controladores e a tela de teste ligada a ele, criados no primeiro pedido.
template <typename Controle>
class ControladorEmTeste
{
public:
    ~ControladorEmTeste()
    {
        if (m_controle)
            m_controle->deleteLater();
    }

    ViewDeTeste::Desfecho consulta(const IC_param &pedido)
    {
        if (!m_view) {
            m_controle = new Controle;
            m_view = std::make_unique<ViewDeTeste>(m_controle);
        }
        return m_view->consulta(pedido);
    }

private:
    Controle *m_controle = nullptr;
    std::unique_ptr<ViewDeTeste> m_view;
};

#endif
