/*
 * Keeps the process-wide dialog provider and hands the same pointer to IView::defineTela.
 */
#include "ITelaDaInterface.h"

#include "IView.h"

namespace {

ITelaDaInterface *telaDoProcesso = nullptr;

} // namespace

void ITelaDaInterface::instala(ITelaDaInterface *tela)
{
    telaDoProcesso = tela;
    IView::defineTela(tela);
}

ITelaDaInterface *ITelaDaInterface::instalada()
{
    return telaDoProcesso;
}
