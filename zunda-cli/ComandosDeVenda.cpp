/*
 * Implements the sale, cancellation and end-to-end test subcommands, each sending an IC_param
 * request through PedidoAoControle and turning the reply into a ResultadoDoComando. vender and
 * cancelar share one path: read and parse the XML, check the destination directory, collect
 * pre-send warnings, then enviaEGravaCFe sends, applies the session-recovery outcome and, on
 * acceptance, has gravaCFe write the returned CF-e. A successful sale is copied to a state file; a
 * later cancelar without arguments reads it and removes it once the cancellation is accepted.
 */
#include "ComandosDeVenda.h"

#include "Codificacao.h"
#include "ComandoConferir.h"
#include "ComandosDeCadastro.h"
#include "ControleFimAFim.h"
#include "ControleFuncoes.h"
#include "DigitoVerificador.h"
#include "DiretorioDeTrabalho.h"
#include "DocumentoDeCancelamento.h"
#include "ExecucaoDoSubcomando.h"
#include "GravacaoNoDestino.h"
#include "LinhaDeAndamento.h"
#include "PedidoAoControle.h"
#include "RecuperacaoDaResposta.h"
#include "RespostaDoEquipamento.h"
#include "SondaDaPonte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// A venda de teste que a tela do teste fim a fim também usa.
const QString vendaDeFabrica = QStringLiteral(":/fimAfim.xml");
const QString opcaoDestino = QStringLiteral("destino");
const QString opcaoRecuperacao = QStringLiteral("recuperacao");

// Returns the chCanc attribute of the first infCFe element, or an empty string when no such
// element appears before the end or a parse error.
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
    // The whole document is read only so the reader can report a syntax error; the bytes are
    // passed on unchanged.
    QXmlStreamReader xml(*conteudo);
    while (!xml.atEnd())
        xml.readNext();
    // Blank or whitespace-only content is refused here in any case, so an empty file never goes to
    // the device.
    if (xml.hasError() || conteudo->trimmed().isEmpty()) {
        *erro = QStringLiteral("%1 não é um XML válido: %2").arg(arquivo, xml.errorString());
        return false;
    }
    return true;
}

bool ComandosDeVenda::destinoGravavel(const ExecucaoDoSubcomando &execucao, QString *erro)
{
    // The option value is resolved like the input file; the destination must already exist as a
    // writable directory and is never created here.
    const QString destino = execucao.caminho(execucao.valor(opcaoDestino));
    if (QFileInfo(destino).isDir() && QFileInfo(destino).isWritable())
        return true;
    *erro = QStringLiteral("diretório de destino inexistente ou sem permissão de escrita: %1").arg(destino);
    return false;
}

ResultadoDoComando ComandosDeVenda::enviaEGravaCFe(const ExecucaoDoSubcomando &execucao, IC_param pedido,
                                                  const QString &prefixo, QString *caminho, QString *chave)
{
    int prazo = RecuperacaoDaResposta::prazoPadraoSegundos;
    QString erro;
    // An explicit --recuperacao must be an integer from 0 to 86400 (one day); otherwise
    // RecuperacaoDaResposta's default is used, and either value travels in the request as
    // prazoRecuperacao.
    if (execucao.tem(opcaoRecuperacao) && !execucao.inteiro(opcaoRecuperacao, 0, 86400, &prazo, &erro))
        return ResultadoDoComando::deUso(erro);
    pedido.insert(QStringLiteral("prazoRecuperacao"), prazo);
    // A resposta vazia da biblioteca não separa "nunca conectou" de "perdida no caminho": com o
    // serviço fora, nada sai e o envio pode ser repetido sem conferir nada.
    const QString fora = SondaDaPonte::servicoFora();
    if (!fora.isEmpty()) {
        // Marked "nao enviado" so callers can tell it from the "nao emitido" and "desconhecido"
        // outcomes set after a recovery.
        ResultadoDoComando naoEnviado = ResultadoDoComando::semResposta(fora);
        naoEnviado.json.insert(QStringLiteral("resultado"), QStringLiteral("nao enviado"));
        return naoEnviado;
    }
    const QString operacao = prefixo == QLatin1String("ADC") ? QStringLiteral("o cancelamento") : QStringLiteral("a venda");
    auto *controle = new ControleFuncoes;
    int sessao = 0;
    bool andamentoNoTerminal = false;
    bool avisou = false;
    // Na thread dos controladores, antes da chamada: um processo morto no meio já deixou o número.
    QObject contexto;
    QObject::connect(controle, &ControleFuncoes::enviandoNaSessao, &contexto, [&sessao, &operacao](int numero) {
        sessao = numero;
        std::fprintf(stderr, "zunda-cli: sessão %d: enviando %s\n", numero, qUtf8Printable(operacao));
        std::fflush(stderr);
    }, Qt::DirectConnection);
    QObject::connect(controle, &ControleFuncoes::recuperandoResposta, &contexto, [&](const QString &andamento) {
        // Num terminal, a linha é refeita a cada tentativa; fora dele, só a primeira é escrita.
        if (LinhaDeAndamento::saidaDeErroEhTerminal()) {
            std::fprintf(stderr, "\r%s\033[K", qUtf8Printable(andamento));
            andamentoNoTerminal = true;
        } else if (!avisou) {
            std::fprintf(stderr, "zunda-cli: %s\n", qUtf8Printable(andamento));
            avisou = true;
        }
        std::fflush(stderr);
    }, Qt::DirectConnection);
    IC_param fim;
    ResultadoDoComando resultado =
        PedidoAoControle(controle).responde(pedido, RespostaDoEquipamento::camposDeVenda(), &fim);
    if (andamentoNoTerminal)
        std::fputs("\r\033[K", stderr);
    const QString recuperacao = fim.value(QStringLiteral("recuperacao")).toString();
    // Empty means no recovery was needed and "recuperada" keeps the recovered reply; "naoEmitida"
    // becomes "nao emitido" and any other value "desconhecido", both replacing the result with a
    // no-response one carrying explicacaoRecuperacao.
    if (!recuperacao.isEmpty() && recuperacao != QLatin1String("recuperada")) {
        resultado = ResultadoDoComando::semResposta(fim.value(QStringLiteral("explicacaoRecuperacao")).toString());
        resultado.json.insert(QStringLiteral("resultado"), recuperacao == QLatin1String("naoEmitida")
                                                               ? QStringLiteral("nao emitido")
                                                               : QStringLiteral("desconhecido"));
    }
    if (!recuperacao.isEmpty())
        resultado.json.insert(QStringLiteral("recuperacao"), recuperacao);
    // Stays 0 when enviandoNaSessao never fired, and then no session number is reported.
    if (sessao > 0)
        resultado.json.insert(QStringLiteral("sessao"), sessao);
    if (resultado.saida != ResultadoDoComando::Aceito)
        return resultado;
    // Only an accepted reply gets here; a write failure keeps the reply's data but turns the exit
    // into NaoGravado with the reason in erro.
    erro = gravaCFe(execucao, fim.value(QStringLiteral("valoresRetornados")).toString(), prefixo, caminho, chave);
    if (!erro.isEmpty()) {
        resultado.saida = ResultadoDoComando::NaoGravado;
        resultado.erro = erro;
    }
    return resultado;
}

QString ComandosDeVenda::gravaCFe(const ExecucaoDoSubcomando &execucao, const QString &resposta, const QString &prefixo,
                                  QString *caminho, QString *chave)
{
    // The key is read first because it names the file: the name drops its leading three
    // characters, so prefix AD and a key of "CFe" plus 44 digits give AD, those 44 digits and
    // ".xml" in the destination directory.
    const RespostaDoEquipamento campos(resposta, {});
    *chave = campos.campo(LeitorDaResposta::ChaveConsulta);
    // A chave vem do equipamento e vira nome de arquivo: só "CFe" e os 44 algarismos.
    if (!DigitoVerificador::formatoDaChaveDeAcesso(*chave))
        return QStringLiteral("o equipamento respondeu uma chave inválida: %1").arg(*chave);
    *caminho = QDir(execucao.caminho(execucao.valor(opcaoDestino))).filePath(prefixo + chave->mid(3) + ".xml");
    // The device returns the CF-e in Base64; the decoded bytes are what gets written.
    const QByteArray cfe = codificacao::Codificacao::decodificaBase64(campos.campo(LeitorDaResposta::ArquivoCFe).toLatin1());
    QString erro;
    if (!GravacaoNoDestino::grava(*caminho, cfe, &erro))
        return QStringLiteral("não foi possível gravar %1: %2").arg(*caminho, erro);
    return QString();
}

void ComandosDeVenda::guardaUltimaVenda(const QString &caminho)
{
    // The state directory is created on demand; read and write errors are dropped, so the sale
    // still reports success even when no copy is kept.
    QDir().mkpath(DiretorioDeTrabalho::deEstado());
    QFile venda(caminho);
    QString erro;
    if (venda.open(QIODevice::ReadOnly))
        GravacaoNoDestino::grava(arquivoDaUltimaVenda(), venda.readAll(), &erro);
}

QString ComandosDeVenda::arquivoDaUltimaVenda()
{
    return QDir(DiretorioDeTrabalho::deEstado()).filePath(QStringLiteral("ultima-venda.xml"));
}

ResultadoDoComando ComandosDeVenda::testeFimAFim(ExecucaoDoSubcomando &execucao)
{
    QByteArray venda;
    QString erro;
    // With no argument the built-in test sale is used; a given file must parse as XML or the
    // command ends as a usage error.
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
    // With the signature option, both the signature and the CNPJs must be read; a failing
    // signature skips the CNPJ read, and its message is the one returned.
    if (execucao.tem(QStringLiteral("assinatura-arquivo"))
        && (!ComandosDeCadastro::leAssinatura(execucao, &assinatura, &erro)
            || !ComandosDeCadastro::leCnpjs(execucao, &estabelecimento, &softwareHouse, &erro)))
        return ResultadoDoComando::deUso(erro);
    IC_param pedido = ComandosDeCadastro::pedidoDaVinculacao(execucao, estabelecimento, softwareHouse, assinatura);
    pedido.insert(QStringLiteral("conteudoFimAFim"), QString::fromUtf8(venda));
    IC_param fim;
    ResultadoDoComando resultado =
        PedidoAoControle(new ControleFimAFim).responde(pedido, RespostaDoEquipamento::camposDoFimAFim(), &fim);
    // A chave do CF-e de teste, como a da venda: é por ela que se confere na Sefaz.
    const QString chave = RespostaDoEquipamento(fim.value(QStringLiteral("valoresRetornados")).toString(), {})
                              .campo(LeitorDaResposta::ChaveConsulta);
    // The key is shown only for an accepted test whose key passes the access-key format check.
    if (resultado.saida == ResultadoDoComando::Aceito && DigitoVerificador::formatoDaChaveDeAcesso(chave)) {
        resultado.linhas << QStringLiteral("Chave: %1").arg(chave);
        resultado.json.insert(QStringLiteral("chave"), chave);
    }
    return resultado;
}

ResultadoDoComando ComandosDeVenda::vender(ExecucaoDoSubcomando &execucao)
{
    QByteArray venda;
    QString erro;
    // Both checks run before anything is sent, so an unreadable sale or an unwritable destination
    // never reaches the device.
    if (!leXml(execucao, execucao.argumentos().value(0), &venda, &erro) || !destinoGravavel(execucao, &erro))
        return ResultadoDoComando::deUso(erro);
    // Pre-send warnings do not stop the sale; they are attached under conferencia whatever the
    // outcome.
    const QJsonArray achados = ComandoConferir::avisaAntesDeEnviar(execucao, venda);
    IC_param pedido = execucao.pedidoDeFuncao(QStringLiteral("EnviarDadosVenda"));
    pedido.insert(QStringLiteral("conteudoXml"), QString::fromUtf8(venda));
    QString caminho, chave;
    ResultadoDoComando resultado = enviaEGravaCFe(execucao, pedido, QStringLiteral("AD"), &caminho, &chave);
    if (!achados.isEmpty())
        resultado.json.insert(QStringLiteral("conferencia"), achados);
    // Only an accepted reply with a written CF-e reaches the copy as last sale and the key and
    // path report.
    if (resultado.saida != ResultadoDoComando::Aceito || !resultado.erro.isEmpty())
        return resultado;
    guardaUltimaVenda(caminho);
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
    // Without an argument the saved last sale is read and DocumentoDeCancelamento builds the
    // cancellation and supplies the sale's key; a missing or unreadable file ends as a usage
    // error.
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
        // With a file, the key being cancelled comes from its infCFe chCanc attribute and must
        // pass the access-key format check.
        chave = chaveCancelada(cancelamento);
        if (!DigitoVerificador::formatoDaChaveDeAcesso(chave))
            return ResultadoDoComando::deUso(QStringLiteral("%1 não traz infCFe com chCanc válido").arg(arquivo));
    }
    if (!destinoGravavel(execucao, &erro))
        return ResultadoDoComando::deUso(erro);
    const QJsonArray achados = ComandoConferir::avisaAntesDeEnviar(execucao, cancelamento);
    IC_param pedido = execucao.pedidoDeFuncao(QStringLiteral("CancelarUltimaVenda"));
    pedido.insert(QStringLiteral("conteudoXml"), QString::fromUtf8(cancelamento));
    pedido.insert(QStringLiteral("chaveCFe"), chave);
    QString caminho, chaveDoCancelamento;
    ResultadoDoComando resultado =
        enviaEGravaCFe(execucao, pedido, QStringLiteral("ADC"), &caminho, &chaveDoCancelamento);
    if (!achados.isEmpty())
        resultado.json.insert(QStringLiteral("conferencia"), achados);
    if (resultado.saida != ResultadoDoComando::Aceito || !resultado.erro.isEmpty())
        return resultado;
    // The saved sale is removed only when it was the one cancelled, so a later cancelar without a
    // file finds nothing to cancel.
    if (arquivo.isEmpty())
        QFile::remove(arquivoDaUltimaVenda());
    resultado.linhas << QStringLiteral("Venda cancelada: %1").arg(chave)
                     << QStringLiteral("CF-e de cancelamento gravado em %1").arg(caminho);
    // chaveCancelada is the original sale's key; chave is the key of the new cancellation CF-e,
    // which also names its file.
    resultado.json.insert(QStringLiteral("chaveCancelada"), chave);
    resultado.json.insert(QStringLiteral("chave"), chaveDoCancelamento);
    resultado.json.insert(QStringLiteral("arquivo"), caminho);
    return resultado;
}
