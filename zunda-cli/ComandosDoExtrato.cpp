/*
 * Builds an extract request from the command's argument and options, hands it to the module
 * returned by ModuloGrafico::carrega and maps its outcome into exit code, text lines and JSON. The
 * input, the sale and the output paths are resolved against the calling directory, and options
 * left out keep the defaults already set in ComandoExtrato::Pedido.
 */
#include "ComandosDoExtrato.h"

#include "ExecucaoDoSubcomando.h"
#include "ModuloGrafico.h"
#include "ResultadoDoComando.h"

namespace {

// Os destinos e a venda, como o arquivo de entrada, relativos ao diretório de onde o programa foi chamado
// (o programa já mudou para o diretório de dados).
QString destino(const ExecucaoDoSubcomando &execucao, const QString &opcao)
{
    return execucao.tem(opcao) ? execucao.caminho(execucao.valor(opcao)) : QString();
}

} // namespace

ResultadoDoComando ComandosDoExtrato::extrato(ExecucaoDoSubcomando &execucao)
{
    ComandoExtrato::Pedido pedido;
    QString erro;
    pedido.origem = execucao.argumentos().value(0);
    // origem keeps the argument as typed, while arquivo is the resolved path.
    pedido.arquivo = execucao.caminho(pedido.origem);
    pedido.venda = destino(execucao, QStringLiteral("venda"));
    pedido.pdf = destino(execucao, QStringLiteral("pdf"));
    pedido.escPos = destino(execucao, QStringLiteral("escpos"));
    const auto valor = [&execucao](const QString &opcao, const QString &padrao) {
        return execucao.tem(opcao) ? execucao.valor(opcao) : padrao;
    };
    pedido.largura = valor(QStringLiteral("largura"), pedido.largura);
    pedido.pagina = valor(QStringLiteral("pagina"), pedido.pagina);
    pedido.papel = valor(QStringLiteral("papel"), pedido.papel);
    pedido.consulta = valor(QStringLiteral("consulta"), pedido.consulta);
    // If the module cannot be loaded, the command ends as a no-response result carrying the
    // loader's message.
    ModuloGrafico *modulo = ModuloGrafico::carrega(&erro);
    if (!modulo)
        return ResultadoDoComando::semResposta(QStringLiteral("módulo gráfico não carregado: %1").arg(erro));

    const ComandoExtrato::Resultado gerado = modulo->geraExtrato(pedido);
    ResultadoDoComando resultado;
    resultado.erro = gerado.erro;
    // Os comandos da impressora na saída padrão não se misturam com o que se diz ao usuário.
    resultado.naSaidaDeErro = gerado.escPosNaSaidaPadrao;
    // Invalid input maps to a usage error and a failed write to NaoGravado; any other outcome
    // leaves the default exit untouched.
    if (gerado.desfecho == ComandoExtrato::Resultado::EntradaInvalida)
        resultado.saida = ResultadoDoComando::Uso;
    else if (gerado.desfecho == ComandoExtrato::Resultado::FalhaAoGravar)
        resultado.saida = ResultadoDoComando::NaoGravado;
    // Without a key only the error and exit are returned, with no lines or JSON.
    if (gerado.chave.isEmpty())
        return resultado;
    resultado.json.insert(QStringLiteral("tipo"), gerado.tipo);
    resultado.json.insert(QStringLiteral("chave"), gerado.chave);
    // A non-empty chaveCancelada marks a cancellation: "Extrato do cancelamento <key>", then the
    // cancelled sale's key on its own line.
    resultado.linhas << QStringLiteral("Extrato %1 %2")
                            .arg(gerado.chaveCancelada.isEmpty() ? QStringLiteral("da venda")
                                                                 : QStringLiteral("do cancelamento"),
                                 gerado.chave);
    if (!gerado.chaveCancelada.isEmpty()) {
        resultado.json.insert(QStringLiteral("chaveCancelada"), gerado.chaveCancelada);
        resultado.linhas << QStringLiteral("Venda cancelada: %1").arg(gerado.chaveCancelada);
    }
    if (!gerado.semQrCode.isEmpty()) {
        // O motivo inteiro vai no extrato e no JSON; no terminal, uma linha que cabe.
        resultado.json.insert(QStringLiteral("semQrCodeDaVenda"), gerado.semQrCode);
        resultado.linhas << QStringLiteral("QR code da venda não impresso: falta o CF-e da venda (--venda)");
    }
    if (!gerado.pdf.isEmpty()) {
        resultado.json.insert(QStringLiteral("pdf"), gerado.pdf);
        resultado.linhas << QStringLiteral("PDF gravado em %1").arg(gerado.pdf);
    }
    if (!gerado.escPos.isEmpty()) {
        resultado.json.insert(QStringLiteral("escpos"), gerado.escPos);
        resultado.json.insert(QStringLiteral("bytesEscpos"), gerado.bytesEscPos);
        resultado.linhas << QStringLiteral("%1 bytes enviados para %2").arg(gerado.bytesEscPos).arg(gerado.escPos);
    }
    return resultado;
}
