/*
 * Runs maintenance subcommands by naming one device function and handing it to executa. executa
 * builds the request from the execution's options and sends it through a PedidoAoControle with a
 * new ControleFuncoes, reading the default response fields.
 */
#include "ComandosDeManutencao.h"

#include "ControleFuncoes.h"
#include "ExecucaoDoSubcomando.h"
#include "PedidoAoControle.h"
#include "RespostaDoEquipamento.h"
#include "ResultadoDoComando.h"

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
    // Only this function passes a progress text; the other calls leave the empty default.
    return executa(execucao, "Atualizar", QStringLiteral("Atualizando o software do equipamento"));
}

// O SAT não tem a chamada: o pedido nem sai.
ResultadoDoComando ComandosDeManutencao::reiniciar(ExecucaoDoSubcomando &execucao)
{
    if (!execucao.ehMfe())
        return ResultadoDoComando::deUso(QStringLiteral("reiniciar é só do MF-e (--uf 23)"));
    return executa(execucao, "Reiniciar");
}

ResultadoDoComando ComandosDeManutencao::executa(ExecucaoDoSubcomando &execucao, const char *funcao,
                                                 const QString &andamento)
{
    PedidoAoControle pedido(new ControleFuncoes, andamento);
    return pedido.responde(execucao.pedidoDeFuncao(QString::fromLatin1(funcao)),
                           RespostaDoEquipamento::camposPadrao());
}
