#include "ViewDeTeste.h"

#include <QSignalSpy>

ViewDeTeste::ViewDeTeste(IControl *controle)
    : IView(controle)
{
    m_nome = QStringLiteral("ViewDeTeste");
}

// Os dois sinais do controlador chegam enfileirados a esta thread; os espiões os recolhem aqui.
ViewDeTeste::Desfecho ViewDeTeste::consulta(const IC_param &pedido)
{
    QSignalSpy andamento(this, &ViewDeTeste::andamentoRecebido);
    QSignalSpy fim(this, &ViewDeTeste::fimRecebido);
    emit executa(pedido);

    Desfecho desfecho;
    // Bem acima do tempo limite da biblioteca: um pedido perdido termina antes.
    desfecho.terminou = fim.wait(120000);
    for (const QList<QVariant> &argumentos : qAsConst(andamento))
        desfecho.passos << argumentos.at(0).toInt();
    if (desfecho.terminou)
        desfecho.resultados = fim.first().at(0).value<IC_param>();
    return desfecho;
}

void ViewDeTeste::reportaAndamento(PASSOS_EXECUCAO passo)
{
    emit andamentoRecebido(passo);
}

void ViewDeTeste::reportaFim(IC_param resultados)
{
    emit fimRecebido(resultados);
}
