#include "ComandosDeConsulta.h"

#include "Codificacao.h"
#include "ContextoSefaz.h"
#include "ControleFuncoes.h"
#include "ExecucaoDoSubcomando.h"
#include "InterpretadorDeEstado.h"
#include "PedidoAoControle.h"
#include "RespostaDoEquipamento.h"
#include "TabelaDeTexto.h"
#include "TabelaNoTerminal.h"
#include "VerificacaoDeSaude.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

namespace {

const QString tabela = QStringLiteral("tabela");

// A família das respostas da consulta por sessão; as outras são a resposta guardada da sessão.
const QString familiaDaConsultaDeSessao = QStringLiteral("11");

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
                           RespostaDoEquipamento::camposPadrao(), 3);
}

ResultadoDoComando ComandosDeConsulta::status(ExecucaoDoSubcomando &execucao)
{
    PedidoAoControle pedido(new ControleFuncoes);
    IC_param fim;
    ResultadoDoComando resultado = pedido.responde(execucao.pedidoDeFuncao(QStringLiteral("EstadoOperacional")),
                                                   RespostaDoEquipamento::camposDoEstado(), 3, &fim);
    if (resultado.saida == ResultadoDoComando::SemResposta)
        return resultado;
    const QString resumo = fim.value(QStringLiteral("nomeParseRetorno")).toString();
    if (!resumo.isEmpty()) {
        resultado.linhas << QString() << resumo.split(QLatin1Char('\n'));
        resultado.json.insert(QStringLiteral("resumo"), QJsonArray::fromStringList(resumo.split(QLatin1Char('\n'))));
    }
    // A tabela é refeita da resposta com as senhas de rede escondidas.
    const RespostaDoEquipamento resposta(fim.value(QStringLiteral("valoresRetornados")).toString(), {});
    acrescentaTabela(&resultado, InterpretadorDeEstado::interpretaEstado(resposta.texto()));
    return resultado;
}

// O driver tem a chamada, mas nenhum controlador a usa: a linha de comando a faz direto.
ResultadoDoComando ComandosDeConsulta::sessao(ExecucaoDoSubcomando &execucao)
{
    bool ok = false;
    const QString informada = execucao.argumentos().value(0);
    const int consultada = informada.toInt(&ok, 10);
    if (!ok || consultada < 1 || consultada > 999999)
        return ResultadoDoComando::deUso(QStringLiteral("número de sessão inválido: %1 (de 1 a 999999)").arg(informada));
    ContextoSefaz &contexto = ContextoSefaz::instancia();
    const int propria = contexto.proximaSessao();
    const QString texto = QString::fromUtf8(
        contexto.driver().ConsultarNumeroSessao(propria, execucao.codigo().toUtf8().constData(), consultada));
    const RespostaDoEquipamento resposta(texto, RespostaDoEquipamento::camposPadrao());
    ResultadoDoComando resultado = resposta.resultado();
    if (resultado.saida == ResultadoDoComando::SemResposta)
        return resultado;
    const bool daConsulta = resposta.codigo().startsWith(familiaDaConsultaDeSessao);
    resultado.saida = daConsulta && !resposta.aceita() ? ResultadoDoComando::Recusado : ResultadoDoComando::Aceito;
    if (!daConsulta) {
        QStringList linhas{TabelaDeTexto::linha({QStringLiteral("Campo"), QStringLiteral("Valor")})};
        const QStringList campos = texto.split(QLatin1Char('|'));
        for (int i = 0; i < campos.size(); ++i)
            linhas << TabelaDeTexto::linha({QString::number(i + 1), campos.at(i)});
        resultado.linhas = QStringList{QStringLiteral("Sessão %1: %2").arg(consultada).arg(resultado.linhas.value(0))};
        acrescentaTabela(&resultado, linhas.join(QString()));
        resultado.json.insert(QStringLiteral("resposta"), texto);
    }
    return resultado;
}

ResultadoDoComando ComandosDeConsulta::log(ExecucaoDoSubcomando &execucao)
{
    // O destino é conferido antes: uma extração longa não se perde por um diretório errado.
    const QString destino = execucao.caminho(execucao.valor(QStringLiteral("saida")));
    if (execucao.tem(QStringLiteral("saida")) && !QFileInfo(QFileInfo(destino).absolutePath()).isWritable())
        return ResultadoDoComando::deUso(QStringLiteral("sem permissão de escrita para %1").arg(destino));
    IC_param pedidoDoLog = execucao.pedidoDeFuncao(QStringLiteral("Log"));
    pedidoDoLog.insert(QStringLiteral("decodBase64"), QStringLiteral("nao"));
    PedidoAoControle pedido(new ControleFuncoes, QStringLiteral("Extraindo o log do equipamento"));
    IC_param fim;
    ResultadoDoComando resultado = pedido.responde(pedidoDoLog, RespostaDoEquipamento::camposDoLog(), 3, &fim);
    if (resultado.saida != ResultadoDoComando::Aceito)
        return resultado;
    acrescentaTabela(&resultado, fim.value(tabela).toString());
    if (!execucao.tem(QStringLiteral("saida")))
        return resultado;
    const QString base64 = RespostaDoEquipamento(fim.value(QStringLiteral("valoresRetornados")).toString(), {}).campo(6);
    QSaveFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(codificacao::Codificacao::decodificaBase64(base64.toLatin1())) < 0
        || !arquivo.commit())
        return ResultadoDoComando::deUso(QStringLiteral("não foi possível gravar %1: %2").arg(destino, arquivo.errorString()));
    resultado.linhas << QString() << QStringLiteral("Log gravado em %1").arg(destino);
    resultado.json.insert(QStringLiteral("arquivo"), destino);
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
    IC_param fim = pedido.executa(execucao.pedidoDeFuncao(QStringLiteral("EstadoOperacional")));
    return VerificacaoDeSaude(limites, formato).avalia(fim.value(QStringLiteral("valoresRetornados")).toString(),
                                              fim.value(tabela).toString());
}
