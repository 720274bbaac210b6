#include "ComandosDeVenda.h"

#include "Codificacao.h"
#include "ComandosDeCadastro.h"
#include "ControleFimAFim.h"
#include "ControleFuncoes.h"
#include "DocumentoDeCancelamento.h"
#include "ExecucaoDoSubcomando.h"
#include "GravacaoNoDestino.h"
#include "PedidoAoControle.h"
#include "RespostaDoEquipamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// A venda de teste que a tela do teste fim a fim também usa.
const QString vendaDeFabrica = QStringLiteral(":/fimAfim.xml");
const QString opcaoDestino = QStringLiteral("destino");

constexpr int campoDoCFe = 7;
constexpr int campoDaChave = 9;

// A chave vem do equipamento e vira nome de arquivo: só "CFe" e os 44 algarismos.
bool chaveValida(const QString &chave)
{
    static const QRegularExpression formato(QStringLiteral("^CFe[0-9]{44}$"));
    return formato.match(chave).hasMatch();
}

QString chaveCancelada(const QByteArray &cancelamento)
{
    QXmlStreamReader xml(cancelamento);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("infCFe"))
            return xml.attributes().value(QLatin1String("chCanc")).toString();
    }
    return QString();
}

} // namespace

bool ComandosDeVenda::leXml(const ExecucaoDoSubcomando &execucao, const QString &arquivo, QByteArray *conteudo,
                            QString *erro)
{
    if (!execucao.leArquivo(arquivo, conteudo, erro))
        return false;
    QXmlStreamReader xml(*conteudo);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError() || conteudo->trimmed().isEmpty()) {
        *erro = QStringLiteral("%1 não é um XML válido: %2").arg(arquivo, xml.errorString());
        return false;
    }
    return true;
}

bool ComandosDeVenda::destinoGravavel(const ExecucaoDoSubcomando &execucao, QString *erro)
{
    const QString destino = execucao.caminho(execucao.valor(opcaoDestino));
    if (QFileInfo(destino).isDir() && QFileInfo(destino).isWritable())
        return true;
    *erro = QStringLiteral("diretório de destino inexistente ou sem permissão de escrita: %1").arg(destino);
    return false;
}

ResultadoDoComando ComandosDeVenda::enviaEGravaCFe(const ExecucaoDoSubcomando &execucao, const IC_param &pedido,
                                                  const QString &prefixo, QString *caminho, QString *chave)
{
    IC_param fim;
    ResultadoDoComando resultado =
        PedidoAoControle(new ControleFuncoes).responde(pedido, RespostaDoEquipamento::camposDeVenda(), 4, &fim);
    if (resultado.saida != ResultadoDoComando::Aceito)
        return resultado;
    const RespostaDoEquipamento resposta(fim.value(QStringLiteral("valoresRetornados")).toString(), {});
    *chave = resposta.campo(campoDaChave);
    if (!chaveValida(*chave)) {
        resultado.erro = QStringLiteral("o equipamento respondeu uma chave inválida: %1").arg(*chave);
        return resultado;
    }
    *caminho = QDir(execucao.caminho(execucao.valor(opcaoDestino))).filePath(prefixo + chave->mid(3) + ".xml");
    const QByteArray cfe = codificacao::Codificacao::decodificaBase64(resposta.campo(campoDoCFe).toLatin1());
    QString erro;
    if (!GravacaoNoDestino::grava(*caminho, cfe, &erro)) {
        resultado.saida = ResultadoDoComando::NaoGravado;
        resultado.erro = QStringLiteral("não foi possível gravar %1: %2").arg(*caminho, erro);
    }
    return resultado;
}

QString ComandosDeVenda::arquivoDaUltimaVenda()
{
    return QDir(ExecucaoDoSubcomando::diretorioDeEstado()).filePath(QStringLiteral("ultima-venda.xml"));
}

ResultadoDoComando ComandosDeVenda::testeFimAFim(ExecucaoDoSubcomando &execucao)
{
    QByteArray venda;
    QString erro;
    const QString arquivo = execucao.argumentos().value(0);
    if (arquivo.isEmpty()) {
        QFile deFabrica(vendaDeFabrica);
        deFabrica.open(QIODevice::ReadOnly);
        venda = deFabrica.readAll();
    } else if (!leXml(execucao, arquivo, &venda, &erro)) {
        return ResultadoDoComando::deUso(erro);
    }
    // Sem assinatura, a venda vai como está; com ela, os CNPJs e a assinatura entram no documento.
    QString estabelecimento, softwareHouse, assinatura;
    if (execucao.tem(QStringLiteral("assinatura-arquivo"))
        && (!ComandosDeCadastro::leAssinatura(execucao, &assinatura, &erro)
            || !ComandosDeCadastro::leCnpjs(execucao, &estabelecimento, &softwareHouse, &erro)))
        return ResultadoDoComando::deUso(erro);
    IC_param pedido = ComandosDeCadastro::pedidoDaVinculacao(execucao, estabelecimento, softwareHouse, assinatura);
    pedido.insert(QStringLiteral("conteudoFimAFim"), QString::fromUtf8(venda));
    return PedidoAoControle(new ControleFimAFim).responde(pedido, RespostaDoEquipamento::camposDoFimAFim(), 3);
}

ResultadoDoComando ComandosDeVenda::vender(ExecucaoDoSubcomando &execucao)
{
    QByteArray venda;
    QString erro;
    if (!leXml(execucao, execucao.argumentos().value(0), &venda, &erro) || !destinoGravavel(execucao, &erro))
        return ResultadoDoComando::deUso(erro);
    IC_param pedido = execucao.pedidoDeFuncao(QStringLiteral("EnviarDadosVenda"));
    pedido.insert(QStringLiteral("conteudoXml"), QString::fromUtf8(venda));
    QString caminho, chave;
    ResultadoDoComando resultado = enviaEGravaCFe(execucao, pedido, QStringLiteral("AD"), &caminho, &chave);
    if (resultado.saida != ResultadoDoComando::Aceito || !resultado.erro.isEmpty())
        return resultado;
    // A venda fica guardada para o cancelamento sem arquivo.
    QDir().mkpath(ExecucaoDoSubcomando::diretorioDeEstado());
    QFile::remove(arquivoDaUltimaVenda());
    QFile::copy(caminho, arquivoDaUltimaVenda());
    resultado.linhas << QStringLiteral("Chave: %1").arg(chave) << QStringLiteral("CF-e gravado em %1").arg(caminho);
    resultado.json.insert(QStringLiteral("chave"), chave);
    resultado.json.insert(QStringLiteral("arquivo"), caminho);
    return resultado;
}

ResultadoDoComando ComandosDeVenda::cancelar(ExecucaoDoSubcomando &execucao)
{
    QByteArray cancelamento;
    QString chave, erro;
    const QString arquivo = execucao.argumentos().value(0);
    if (arquivo.isEmpty()) {
        QFile ultima(arquivoDaUltimaVenda());
        DocumentoDeCancelamento documento;
        if (!ultima.open(QIODevice::ReadOnly) || !documento.leVenda(ultima.readAll()))
            return ResultadoDoComando::deUso(
                QStringLiteral("nenhuma venda guardada para cancelar; informe o XML do cancelamento"));
        cancelamento = documento.documento();
        chave = documento.chave();
    } else {
        if (!leXml(execucao, arquivo, &cancelamento, &erro))
            return ResultadoDoComando::deUso(erro);
        chave = chaveCancelada(cancelamento);
        if (!chaveValida(chave))
            return ResultadoDoComando::deUso(QStringLiteral("%1 não traz infCFe com chCanc válido").arg(arquivo));
    }
    if (!destinoGravavel(execucao, &erro))
        return ResultadoDoComando::deUso(erro);
    IC_param pedido = execucao.pedidoDeFuncao(QStringLiteral("CancelarUltimaVenda"));
    pedido.insert(QStringLiteral("conteudoXml"), QString::fromUtf8(cancelamento));
    pedido.insert(QStringLiteral("chaveCFe"), chave);
    QString caminho, chaveDoCancelamento;
    ResultadoDoComando resultado =
        enviaEGravaCFe(execucao, pedido, QStringLiteral("ADC"), &caminho, &chaveDoCancelamento);
    if (resultado.saida != ResultadoDoComando::Aceito || !resultado.erro.isEmpty())
        return resultado;
    if (arquivo.isEmpty())
        QFile::remove(arquivoDaUltimaVenda());
    resultado.linhas << QStringLiteral("Venda cancelada: %1").arg(chave)
                     << QStringLiteral("CF-e de cancelamento gravado em %1").arg(caminho);
    resultado.json.insert(QStringLiteral("chaveCancelada"), chave);
    resultado.json.insert(QStringLiteral("chave"), chaveDoCancelamento);
    resultado.json.insert(QStringLiteral("arquivo"), caminho);
    return resultado;
}
