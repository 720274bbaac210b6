#include "ComandosDeManutencao.h"

#include "ControleFuncoes.h"
#include "ExecucaoDoSubcomando.h"
#include "PedidoAoControle.h"
#include "RespostaDoEquipamento.h"

ResultadoDoComando ComandosDeManutencao::bloquear(ExecucaoDoSubcomando &execucao)
{
    return executa(execucao, "BloquearMFE");
}

ResultadoDoComando ComandosDeManutencao::desbloquear(ExecucaoDoSubcomando &execucao)
{
    return executa(execucao, "DesbloquearMFE");
}

ResultadoDoComando ComandosDeManutencao::atualizar(ExecucaoDoSubcomando &execucao)
{
    return executa(execucao, "Atualizar", QStringLiteral("Atualizando o software do equipamento"));
}

ResultadoDoComando ComandosDeManutencao::reiniciar(ExecucaoDoSubcomando &execucao)
{
    return executa(execucao, "Reiniciar");
}

ResultadoDoComando ComandosDeManutencao::executa(ExecucaoDoSubcomando &execucao, const char *funcao,
                                                 const QString &andamento)
{
    PedidoAoControle pedido(new ControleFuncoes, andamento);
    return pedido.responde(execucao.pedidoDeFuncao(QString::fromLatin1(funcao)),
                           RespostaDoEquipamento::camposPadrao(), 3);
}
