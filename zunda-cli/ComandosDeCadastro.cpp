/*
 * Implements the subcommands that prepare the equipment. Each one validates its options locally
 * and returns a usage error before anything is sent. It then either builds an IC_param request for
 * a controller run through PedidoAoControle (activation, binding, code change) or calls the driver
 * directly with a new session number from ContextoSefaz (certificate, network).
 * RespostaDoEquipamento turns the reply into a ResultadoDoComando, with the field list chosen per
 * command. leCnpjs, leAssinatura and pedidoDaVinculacao are public so the same checks and request
 * can be reused.
 */
#include "ComandosDeCadastro.h"

#include "Cnpj.h"
#include "CodigoGuardado.h"
#include "ContextoSefaz.h"
#include "ControleAtivacao.h"
#include "ControleTrocaCod.h"
#include "ControleVinculacao.h"
#include "DocumentoDeRede.h"
#include "ExecucaoDoSubcomando.h"
#include "FonteDoCodigo.h"
#include "IConfiguracao.h"
#include "PedidoAoControle.h"
#include "RespostaDoEquipamento.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

const QString opcaoCnpj = QStringLiteral("cnpj");
const QString opcaoCnpjSoftwareHouse = QStringLiteral("cnpj-software-house");
const QString opcaoAssinatura = QStringLiteral("assinatura-arquivo");

const QString declaracaoXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Punctuation is stripped before the check-digit test, so a formatted CNPJ is judged the same as
// its bare digits.
bool cnpjValido(const QString &cnpj)
{
    return Cnpj::valido(Cnpj::semPontuacao(cnpj));
}

// Reads the whole document token by token; any XML error, including a document that ends early,
// leaves hasError set.
bool documentoXmlBemFormado(const QByteArray &conteudo)
{
    QXmlStreamReader xml(conteudo);
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

} // namespace

// O CNPJ do estabelecimento vem da opção; o da software house, da opção ou do que a vinculação
// guardou. Um CNPJ com dígito errado para tudo antes do equipamento.
bool ComandosDeCadastro::leCnpjs(const ExecucaoDoSubcomando &execucao, QString *estabelecimento,
                                 QString *softwareHouse, QString *erro)
{
    *estabelecimento = execucao.valor(opcaoCnpj);
    *softwareHouse = execucao.tem(opcaoCnpjSoftwareHouse)
                         ? execucao.valor(opcaoCnpjSoftwareHouse)
                         : execucao.ini()->obtemParametroString(QStringLiteral("VINCULACAO"), QStringLiteral("CNPJ"),
                                                                QString());
    // Presence of the establishment CNPJ is checked first, then the software house one, and only
    // then both check digits, so a missing option is reported before an invalid one.
    if (estabelecimento->isEmpty()) {
        *erro = QStringLiteral("falta o CNPJ do estabelecimento: --cnpj CNPJ");
        return false;
    }
    if (softwareHouse->isEmpty()) {
        *erro = QStringLiteral("falta o CNPJ da software house: --cnpj-software-house CNPJ");
        return false;
    }
    for (const QString &cnpj : {*estabelecimento, *softwareHouse}) {
        if (!cnpjValido(cnpj)) {
            *erro = QStringLiteral("CNPJ inválido (dígito verificador): %1").arg(cnpj);
            return false;
        }
    }
    return true;
}

bool ComandosDeCadastro::leAssinatura(const ExecucaoDoSubcomando &execucao, QString *assinatura, QString *erro)
{
    QByteArray conteudo;
    if (!execucao.leArquivo(execucao.valor(opcaoAssinatura), &conteudo, erro))
        return false;
    *assinatura = QString::fromUtf8(conteudo).trimmed();
    // Trimmed before the empty test, so a file holding only whitespace or line breaks is refused
    // like an empty one.
    if (assinatura->isEmpty()) {
        *erro = QStringLiteral("arquivo da assinatura vazio: %1").arg(execucao.valor(opcaoAssinatura));
        return false;
    }
    return true;
}

IC_param ComandosDeCadastro::pedidoDaVinculacao(const ExecucaoDoSubcomando &execucao, const QString &estabelecimento,
                                                const QString &softwareHouse, const QString &assinatura)
{
    IC_param pedido = execucao.pedidoComCodigo();
    pedido.insert(QStringLiteral("CNPJ"), estabelecimento);
    pedido.insert(QStringLiteral("cnpjDes"), softwareHouse);
    pedido.insert(QStringLiteral("assinaturaAC"), assinatura);
    return pedido;
}

ResultadoDoComando ComandosDeCadastro::ativar(ExecucaoDoSubcomando &execucao)
{
    const QString cnpj = execucao.valor(opcaoCnpj);
    if (cnpj.isEmpty())
        return ResultadoDoComando::deUso(QStringLiteral("falta o CNPJ do estabelecimento: --cnpj CNPJ"));
    if (!cnpjValido(cnpj))
        return ResultadoDoComando::deUso(QStringLiteral("CNPJ inválido (dígito verificador): %1").arg(cnpj));
    // The certificate type defaults to 1; --certificado must be an integer from 1 to 3, so 0 or 4
    // is a usage error.
    int tipo = 1;
    QString erro;
    if (execucao.tem(QStringLiteral("certificado")) && !execucao.inteiro(QStringLiteral("certificado"), 1, 3, &tipo, &erro))
        return ResultadoDoComando::deUso(erro);
    IC_param pedido = execucao.pedidoComCodigo();
    pedido.insert(QStringLiteral("CNPJ"), cnpj);
    pedido.insert(QStringLiteral("estado"), QString::number(execucao.uf()));
    pedido.insert(QStringLiteral("tipoCertif"), QString::number(tipo));
    // Nothing reaches the equipment until the CNPJ and certificate checks above have passed.
    return PedidoAoControle(new ControleAtivacao).responde(pedido, RespostaDoEquipamento::camposDaAtivacao());
}

ResultadoDoComando ComandosDeCadastro::vincular(ExecucaoDoSubcomando &execucao)
{
    QString estabelecimento, softwareHouse, assinatura, erro;
    // Short-circuit: the signature file is read only after both CNPJs pass, and erro holds the
    // first failure.
    if (!leCnpjs(execucao, &estabelecimento, &softwareHouse, &erro) || !leAssinatura(execucao, &assinatura, &erro))
        return ResultadoDoComando::deUso(erro);
    return PedidoAoControle(new ControleVinculacao)
        .responde(pedidoDaVinculacao(execucao, estabelecimento, softwareHouse, assinatura),
                  RespostaDoEquipamento::camposComRejeicao());
}

ResultadoDoComando ComandosDeCadastro::trocarCodigo(ExecucaoDoSubcomando &execucao)
{
    FonteDoCodigo fonte;
    // The file path is resolved through execucao.caminho, and fonte.le reads the new code from
    // these settings. An empty result is refused just below with the list of the three ways to
    // give it.
    fonte.arquivo = execucao.tem(QStringLiteral("novo-codigo-arquivo"))
                        ? execucao.caminho(execucao.valor(QStringLiteral("novo-codigo-arquivo")))
                        : QString();
    fonte.entradaPadrao = execucao.tem(QStringLiteral("novo-codigo-stdin"));
    fonte.pedido = QStringLiteral("Novo código");
    fonte.variavel = QStringLiteral("ZUNDA_NOVO_CODIGO");
    QString novo, erro;
    if (!fonte.le(&novo, &erro))
        return ResultadoDoComando::deUso(erro);
    if (novo.isEmpty())
        return ResultadoDoComando::deUso(QStringLiteral(
            "falta o novo código: --novo-codigo-arquivo ARQUIVO, --novo-codigo-stdin ou ZUNDA_NOVO_CODIGO"));
    // Digitado sem eco, o novo código é pedido duas vezes: um erro de digitação trancaria o equipamento.
    if (fonte.entradaPadrao && FonteDoCodigo::entradaEhTerminal()
        && FonteDoCodigo::linhaDaEntrada(QStringLiteral("Confirme o novo código")).trimmed() != novo)
        return ResultadoDoComando::deUso(QStringLiteral("o novo código e a confirmação diferem"));
    // Only a code read from standard input on a terminal was confirmed just above; a code from a
    // file, a pipe or the variable is taken once. The format check runs after that confirmation.
    if (!PedidoAoControle::codigoValido(novo, &erro))
        return ResultadoDoComando::deUso(QStringLiteral("novo código: %1").arg(erro));
    IC_param pedido;
    // Type 2 with --emergencia, otherwise 1. The new code goes in both codigo and confCod.
    pedido.insert(QStringLiteral("tipoCodigo"), execucao.tem(QStringLiteral("emergencia")) ? QStringLiteral("2")
                                                                                            : QStringLiteral("1"));
    pedido.insert(QStringLiteral("codigoAtual"), execucao.codigo());
    pedido.insert(QStringLiteral("codigo"), novo);
    pedido.insert(QStringLiteral("confCod"), novo);
    // Aceita a troca, o controlador substitui o código guardado, quando há um.
    const bool haviaCodigoGuardado = CodigoGuardado::haCodigoGuardado(execucao.ini());
    ResultadoDoComando resultado =
        PedidoAoControle(new ControleTrocaCod).responde(pedido, RespostaDoEquipamento::camposPadrao());
    if (resultado.saida == ResultadoDoComando::Aceito && haviaCodigoGuardado)
        resultado.linhas << QStringLiteral("Código guardado atualizado.");
    return resultado;
}

// O driver tem a chamada, mas nenhum controlador a usa: a linha de comando a faz direto.
ResultadoDoComando ComandosDeCadastro::certificado(ExecucaoDoSubcomando &execucao)
{
    QByteArray conteudo;
    QString erro;
    const QString arquivo = execucao.argumentos().value(0);
    if (!execucao.leArquivo(arquivo, &conteudo, &erro))
        return ResultadoDoComando::deUso(erro);
    // Only the PEM begin and end markers are looked for; the content between them is not examined
    // here.
    if (!conteudo.contains("-----BEGIN CERTIFICATE-----") || !conteudo.contains("-----END CERTIFICATE-----"))
        return ResultadoDoComando::deUso(QStringLiteral("não é um certificado PEM: %1").arg(arquivo));
    ContextoSefaz &contexto = ContextoSefaz::instancia();
    const int sessao = contexto.proximaSessao();
    // The PEM bytes are passed as read and the code as UTF-8. The temporary from toUtf8 lives
    // until the driver call returns.
    const QString resposta = QString::fromUtf8(contexto.driver().ComunicarCertificadoICPBRASIL(
        sessao, execucao.codigo().toUtf8().constData(), conteudo.constData()));
    return RespostaDoEquipamento(resposta, RespostaDoEquipamento::camposPadrao()).resultado();
}

// O arquivo traz a configuração como o equipamento a recebe: um documento <config> para o SAT;
// para o MF-e, de um a três, na ordem de prioridade.
ResultadoDoComando ComandosDeCadastro::configurarRede(ExecucaoDoSubcomando &execucao)
{
    QByteArray conteudo;
    QString erro;
    const QString arquivo = execucao.argumentos().value(0);
    if (!execucao.leArquivo(arquivo, &conteudo, &erro))
        return ResultadoDoComando::deUso(erro);
    // Non-greedy with dot matching newlines, so each <config>...</config> block is matched on its
    // own even across lines, and a file with two blocks yields two matches.
    static const QRegularExpression documento(QStringLiteral("<config>.*?</config>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // Whitespace between a closing and an opening tag is removed before the XML check, so the
    // file's indentation is not sent. Text containing other characters is left alone.
    static const QRegularExpression entreTags(QStringLiteral(">\\s+<"));
    QStringList documentos;
    for (auto achado = documento.globalMatch(QString::fromUtf8(conteudo)); achado.hasNext();) {
        QString config = achado.next().captured(0);
        config.replace(entreTags, QStringLiteral("><"));
        // One malformed block rejects the whole file before anything is sent; each accepted block
        // gets its own XML declaration.
        if (!documentoXmlBemFormado(config.toUtf8()))
            return ResultadoDoComando::deUso(QStringLiteral("configuração de rede com XML inválido: %1").arg(arquivo));
        documentos << declaracaoXml + config;
    }
    // SAT takes exactly one block; MF-e takes from one up to DocumentoDeRede::prioridadesDoMfe. A
    // SAT file with two blocks, or any file with none, is a usage error.
    const int maximo = execucao.ehMfe() ? DocumentoDeRede::prioridadesDoMfe : 1;
    if (documentos.isEmpty() || documentos.size() > maximo)
        return ResultadoDoComando::deUso(
            QStringLiteral("%1 deve ter %2 documento <config> em XML válido").arg(arquivo, maximo == 1 ? "um" : "de um a três"));
    ContextoSefaz &contexto = ContextoSefaz::instancia();
    const int sessao = contexto.proximaSessao();
    const QByteArray codigo = execucao.codigo().toUtf8();
    const char *resposta;
    if (execucao.ehMfe()) {
        // On MF-e the list, in file order, goes to juntaPorPrioridade and is sent as one string;
        // on SAT only the single block is sent.
        const QByteArray configuracao = DocumentoDeRede::juntaPorPrioridade(documentos).toUtf8();
        resposta = contexto.driver().ConfigurarInterfaceDeRedeMFE(sessao, codigo.constData(), configuracao.constData());
    } else {
        const QByteArray configuracao = documentos.first().toUtf8();
        resposta = contexto.driver().ConfigurarInterfaceDeRede(sessao, codigo.constData(), configuracao.constData());
    }
    return RespostaDoEquipamento(QString::fromUtf8(resposta), RespostaDoEquipamento::camposPadrao()).resultado();
}
