/*
 * Implements the subcommands that query the equipment. consultar, status, log and verificar run a
 * function request through ControleFuncoes and PedidoAoControle, while sessao calls the driver
 * directly and reads another session's stored answer. acrescentaTabela shows the tables the
 * controller returns and adds them to the JSON. Where a file is written (log --saida, sessao
 * --destino), the destination is checked before the equipment is contacted, and the file is
 * written only after an accepted answer.
 */
#include "ComandosDeConsulta.h"

#include "Codificacao.h"
#include "ComandosDeVenda.h"
#include "ContextoSefaz.h"
#include "ControleFuncoes.h"
#include "ExecucaoDoSubcomando.h"
#include "GravacaoNoDestino.h"
#include "LeitorDaResposta.h"
#include "PedidoAoControle.h"
#include "RespostaDoEquipamento.h"
#include "TabelaDeTexto.h"
#include "TabelaNoTerminal.h"
#include "VerificacaoDeSaude.h"

#include <QJsonArray>

namespace {

const QString tabela = QStringLiteral("tabela");

const QString opcaoDestino = QStringLiteral("destino");

// An empty table adds nothing. Otherwise a blank line separates it from the preceding lines, its
// layout follows TabelaNoTerminal::saidaEhTerminal(), and its JSON goes under "tabela".
void acrescentaTabela(ResultadoDoComando *resultado, const QString &texto)
{
    const TabelaNoTerminal tabelaNoTerminal(texto);
    if (tabelaNoTerminal.vazia())
        return;
    resultado->linhas << QString() << tabelaNoTerminal.linhas(TabelaNoTerminal::saidaEhTerminal());
    resultado->json.insert(tabela, tabelaNoTerminal.json());
}

} // namespace

ResultadoDoComando ComandosDeConsulta::consultar(ExecucaoDoSubcomando &execucao)
{
    PedidoAoControle pedido(new ControleFuncoes);
    return pedido.responde(execucao.pedidoDeFuncao(QStringLiteral("ConsultaMFE"), false),
                           RespostaDoEquipamento::camposPadrao());
}

ResultadoDoComando ComandosDeConsulta::status(ExecucaoDoSubcomando &execucao)
{
    PedidoAoControle pedido(new ControleFuncoes);
    IC_param fim;
    ResultadoDoComando resultado = pedido.responde(execucao.pedidoDeFuncao(QStringLiteral("EstadoOperacional")),
                                                   RespostaDoEquipamento::camposDoEstado(), &fim);
    // Only a missing answer stops here; any other outcome still gets its summary and table below.
    if (resultado.saida == ResultadoDoComando::SemResposta)
        return resultado;
    // O resumo da janela abre com os cinco primeiros campos crus, que a linha do código já diz.
    QStringList resumo = fim.value(QStringLiteral("nomeParseRetorno")).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Dropped only when it ends in '|'; otherwise every line is kept.
    if (!resumo.isEmpty() && resumo.first().endsWith(QLatin1Char('|')))
        resumo.removeFirst();
    if (!resumo.isEmpty()) {
        resultado.linhas << QString() << resumo;
        resultado.json.insert(QStringLiteral("resumo"), QJsonArray::fromStringList(resumo));
    }
    acrescentaTabela(&resultado, fim.value(tabela).toString());
    return resultado;
}

// O driver tem a chamada, mas nenhum controlador a usa: a linha de comando a faz direto.
ResultadoDoComando ComandosDeConsulta::sessao(ExecucaoDoSubcomando &execucao)
{
    bool ok = false;
    const QString informada = execucao.argumentos().value(0);
    // Base 10, range 1 to 999999: "0", "1000000" or "12a" are usage errors, and an empty argument
    // fails the conversion.
    const int consultada = informada.toInt(&ok, 10);
    if (!ok || consultada < 1 || consultada > 999999)
        return ResultadoDoComando::deUso(QStringLiteral("número de sessão inválido: %1 (de 1 a 999999)").arg(informada));
    QString erro;
    // Checked before the driver call, so a bad --destino costs no request to the equipment.
    if (execucao.tem(opcaoDestino) && !ComandosDeVenda::destinoGravavel(execucao, &erro))
        return ResultadoDoComando::deUso(erro);
    ContextoSefaz &contexto = ContextoSefaz::instancia();
    // This request's own session number, separate from the one being looked up.
    const int propria = contexto.proximaSessao();
    const QString texto = QString::fromUtf8(
        contexto.driver().ConsultarNumeroSessao(propria, execucao.codigo().toUtf8().constData(), consultada));
    const LeitorDaResposta lida(texto);
    const QString familia = lida.familia();
    // A família da própria consulta é a recusa dela ("Sessão não existe"); sem campos, a falta de
    // resposta. As outras famílias são a resposta guardada da sessão.
    if (familia == LeitorDaResposta::familiaDaConsultaDeSessao() || lida.semCampos())
        return RespostaDoEquipamento(texto, RespostaDoEquipamento::camposPadrao()).resultado();
    // A resposta guardada é lida pelos campos da função que a deu; achá-la é o sucesso da consulta.
    const QStringList campos = RespostaDoEquipamento::camposDaFamilia(familia);
    const RespostaDoEquipamento resposta(texto, campos);
    ResultadoDoComando resultado = resposta.resultado();
    resultado.saida = ResultadoDoComando::Aceito;
    resultado.linhas.prepend(QStringLiteral("Resposta guardada da sessão %1:").arg(consultada));
    QStringList linhas{TabelaDeTexto::linha({QStringLiteral("Campo"), QStringLiteral("Valor")})};
    // O CF-e em base64 (milhares de caracteres) e a assinatura não cabem numa célula: diz-se só
    // onde estão; o JSON os traz inteiros.
    const bool comCFe = familia == QLatin1String("06") || familia == QLatin1String("07");
    // Rows go by field position from 1. Names come from the family's field list, and fields past
    // its end are labelled by number: with 12 names and 14 fields, the last two rows read 13 and
    // 14.
    for (int i = 1; i <= resposta.campos().size(); ++i) {
        QString valor = resposta.campo(i);
        // Empty CF-e or signature fields are shown as they are; only non-empty ones are replaced
        // by their length.
        if (comCFe && i == LeitorDaResposta::ArquivoCFe && !valor.isEmpty())
            valor = execucao.tem(opcaoDestino)
                        ? QStringLiteral("(%1 caracteres em base64; gravado no arquivo indicado abaixo)").arg(valor.size())
                        : QStringLiteral("(%1 caracteres em base64; use --destino DIR para gravá-lo)").arg(valor.size());
        else if (comCFe && i == LeitorDaResposta::AssinaturaQrCode && !valor.isEmpty())
            valor = QStringLiteral("(%1 caracteres em base64; está no CF-e)").arg(valor.size());
        linhas << TabelaDeTexto::linha({i <= campos.size() ? campos.at(i - 1) : QString::number(i), valor});
    }
    acrescentaTabela(&resultado, linhas.join(QString()));
    resultado.json.insert(QStringLiteral("resposta"), resposta.texto());
    if (execucao.tem(opcaoDestino))
        gravaCFeDaSessao(execucao, resposta, familia, &resultado);
    return resultado;
}

// Só uma venda ou um cancelamento aceitos trazem CF-e.
void ComandosDeConsulta::gravaCFeDaSessao(const ExecucaoDoSubcomando &execucao, const RespostaDoEquipamento &resposta,
                                          const QString &familia, ResultadoDoComando *resultado)
{
    const bool venda = familia == QLatin1String("06");
    // Family 06 is a sale and 07 a cancellation. Any other family, or an answer not accepted, sets
    // Recusado and writes nothing.
    if ((!venda && familia != QLatin1String("07")) || !resposta.aceita()) {
        resultado->erro = QStringLiteral("a sessão não traz CF-e emitido; nada foi gravado");
        resultado->saida = ResultadoDoComando::Recusado;
        return;
    }
    QString caminho, chave;
    // The third argument differs by family, "AD" for a sale and "ADC" for a cancellation. gravaCFe
    // fills the path and key or returns an error text.
    const QString erro = ComandosDeVenda::gravaCFe(execucao, resposta.texto(), venda ? QStringLiteral("AD") : QStringLiteral("ADC"),
                                                   &caminho, &chave);
    if (!erro.isEmpty()) {
        resultado->erro = erro;
        // A write failure is reported as NaoGravado, distinct from the Recusado of a session
        // without a CF-e.
        resultado->saida = ResultadoDoComando::NaoGravado;
        return;
    }
    // Only a sale is recorded as the last sale; a cancellation is written but not recorded.
    if (venda)
        ComandosDeVenda::guardaUltimaVenda(caminho);
    resultado->linhas << QStringLiteral("Chave: %1").arg(chave) << QStringLiteral("CF-e gravado em %1").arg(caminho);
    resultado->json.insert(QStringLiteral("chave"), chave);
    resultado->json.insert(QStringLiteral("arquivo"), caminho);
}

ResultadoDoComando ComandosDeConsulta::log(ExecucaoDoSubcomando &execucao)
{
    // O destino é conferido antes: uma extração longa não se perde por um destino impossível.
    const bool comSaida = execucao.tem(QStringLiteral("saida"));
    GravacaoNoDestino::Destino destino;
    QString erro;
    // The path is resolved through execucao.caminho before the check, and the Destino it fills is
    // reused for the write below.
    if (comSaida && !GravacaoNoDestino::confere(execucao.caminho(execucao.valor(QStringLiteral("saida"))), &destino, &erro))
        return ResultadoDoComando::deUso(erro);
    IC_param pedidoDoLog = execucao.pedidoDeFuncao(QStringLiteral("Log"));
    // decodBase64 is set to "nao"; the Anexo field read below is decoded here with
    // decodificaBase64 before writing.
    pedidoDoLog.insert(QStringLiteral("decodBase64"), QStringLiteral("nao"));
    PedidoAoControle pedido(new ControleFuncoes, QStringLiteral("Extraindo o log do equipamento"));
    IC_param fim;
    ResultadoDoComando resultado = pedido.responde(pedidoDoLog, RespostaDoEquipamento::camposDoLog(), &fim);
    // Anything other than Aceito returns the result as it is, with no table and no file.
    if (resultado.saida != ResultadoDoComando::Aceito)
        return resultado;
    acrescentaTabela(&resultado, fim.value(tabela).toString());
    if (!comSaida)
        return resultado;
    const LeitorDaResposta lida(fim.value(QStringLiteral("valoresRetornados")).toString());
    const QString base64 = lida.campo(LeitorDaResposta::Anexo);
    // The attachment comes from the raw returned values, not from the table, and is converted as
    // Latin-1 before decoding.
    if (!GravacaoNoDestino::grava(destino, codificacao::Codificacao::decodificaBase64(base64.toLatin1()), &erro)) {
        resultado.saida = ResultadoDoComando::NaoGravado;
        resultado.erro = QStringLiteral("não foi possível gravar %1: %2").arg(destino.informado, erro);
        return resultado;
    }
    resultado.linhas << QString() << QStringLiteral("Log gravado em %1").arg(destino.informado);
    resultado.json.insert(QStringLiteral("arquivo"), destino.informado);
    return resultado;
}

ResultadoDoComando ComandosDeConsulta::verificar(ExecucaoDoSubcomando &execucao)
{
    VerificacaoDeSaude::Limites limites;
    VerificacaoDeSaude::Formato formato = VerificacaoDeSaude::Plugin;
    QString erro;
    if (!VerificacaoDeSaude::leLimites(execucao, &limites, &erro))
        return ResultadoDoComando::deUso(erro);
    // O formato já foi conferido ao iniciar o prazo.
    if (execucao.tem(QStringLiteral("formato")))
        VerificacaoDeSaude::leFormato(execucao.valor(QStringLiteral("formato")), &formato);
    PedidoAoControle pedido(new ControleFuncoes);
    // executa rather than responde: the health check reads the raw returned values and the table
    // itself and builds its own result from them.
    IC_param fim = pedido.executa(execucao.pedidoDeFuncao(QStringLiteral("EstadoOperacional")));
    return VerificacaoDeSaude(limites, formato).avalia(fim.value(QStringLiteral("valoresRetornados")).toString(),
                                              fim.value(tabela).toString());
}
