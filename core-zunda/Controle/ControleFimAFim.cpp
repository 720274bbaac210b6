/*
 * Controller for the end-to-end test. It checks the request and, when a signature is given, writes
 * both CNPJs and the AC signature into the supplied XML by plain text search. It then sends the
 * XML to the driver with the code and a new session number. preparaFimAFim edits a local copy and
 * hands it back only when every replacement succeeded.
 */
#include "ControleFimAFim.h"

#include "Cnpj.h"
#include "ContextoSefaz.h"

ControleFimAFim::ControleFimAFim()
    : IControl(QStringLiteral("..\\core-zunda\\Controle\\ControleFimAFim"))
{
}

void ControleFimAFim::executa(IC_param valores)
{
    IC_param resultados;
    atendePedido(resultados, [&] { testa(valores, resultados); });
}

void ControleFimAFim::testa(const IC_param &valores, IC_param &resultados)
{
    if (!exigeParametros(valores, {"codigo", "confCod", "conteudoFimAFim", "CNPJ", "cnpjDes", "assinaturaAC"},
                         resultados))
        return;
    if (!exigeCodigoValido(valores, resultados))
        return;
    // Sem assinatura o modelo vai como veio.
    QString xml = texto(valores, QStringLiteral("conteudoFimAFim"));
    // Without assinaturaAC the XML is sent as given, including whatever CNPJs it already holds.
    if (!texto(valores, QStringLiteral("assinaturaAC")).isEmpty() && !preparaFimAFim(valores, xml)) {
        encerraComFalha(resultados, ERRO_FORMATO_FIMAFIM);
        return;
    }
    const QString codigo = texto(valores, QStringLiteral("codigo"));
    // A failed preparation returns before this line, so it uses up no session number.
    const int sessao = contexto().proximaSessao();
    const QString resposta = QString::fromUtf8(
        contexto().driver().TesteFimAFim(sessao, codigo.toUtf8().constData(), xml.toUtf8().constData()));
    encerraComResposta(resultados, resposta);
}

// Busca por texto, sem interpretar o XML: cada CNPJ é o primeiro depois da abertura do seu elemento.
// Os CNPJs só perdem a pontuação; os dígitos não são conferidos aqui.
bool ControleFimAFim::preparaFimAFim(const IC_param &valores, QString &xml)
{
    // Works on a fresh copy from valores, so xml is left unchanged on any failure.
    QString documento = texto(valores, QStringLiteral("conteudoFimAFim"));
    const QString emitente = Cnpj::semPontuacao(texto(valores, QStringLiteral("CNPJ")));
    const QString desenvolvedor = Cnpj::semPontuacao(texto(valores, QStringLiteral("cnpjDes")));
    // emit is replaced before ide; if ide fails, the emit change is dropped along with the copy.
    if (!trocaCnpjDoElemento(documento, QStringLiteral("emit"), emitente)
        || !trocaCnpjDoElemento(documento, QStringLiteral("ide"), desenvolvedor))
        return false;

    const int inicio = documento.indexOf(QLatin1String("<signAC>"));
    // The search for the closing tag starts at the opening tag, so a stray closing tag earlier in
    // the text is not matched.
    const int fim = inicio < 0 ? -1 : documento.indexOf(QLatin1String("</signAC>"), inicio);
    if (fim < 0) {
        avisa(QStringLiteral("[ControleFimAFim] <signAC>  </signAC> não encontrado no arquivo."));
        return false;
    }
    const QString abertura = QStringLiteral("<signAC>");
    // Everything between the tags is replaced; "<signAC>old</signAC>" with signature "S" becomes
    // "<signAC>S</signAC>".
    documento = documento.left(inicio + abertura.size()) + texto(valores, QStringLiteral("assinaturaAC"))
                + documento.mid(fim);
    xml = documento;
    return true;
}

bool ControleFimAFim::trocaCnpjDoElemento(QString &documento, const QString &elemento, const QString &cnpj)
{
    const QString abertura = QStringLiteral("<%1>").arg(elemento);
    const QString fechamento = QStringLiteral("</%1>").arg(elemento);
    const int inicioDoElemento = documento.indexOf(abertura);
    const int fimDoElemento = documento.indexOf(fechamento);
    if (inicioDoElemento < 0 || fimDoElemento < 0) {
        avisa(QStringLiteral("[ControleFimAFim] %1 %2 não encontrado no arquivo.").arg(abertura, fechamento));
        return false;
    }
    const QString aberturaDoCnpj = QStringLiteral("<CNPJ>");
    // This is the first <CNPJ> after the element's opening tag, which may belong to a later
    // element; the check below refuses that case.
    const int inicio = documento.indexOf(aberturaDoCnpj, inicioDoElemento);
    const int fim = inicio < 0 ? -1 : documento.indexOf(QLatin1String("</CNPJ>"), inicio);
    if (fim < 0) {
        avisa(QStringLiteral("[ControleFimAFim] %1 <CNJP>  </CNJP> não encontrado no arquivo.").arg(abertura));
        return false;
    }
    // The whole CNPJ pair must end before the element's closing tag; "<emit></emit><CNPJ>1</CNPJ>"
    // is refused.
    if (fimDoElemento < inicio || fimDoElemento < fim) {
        avisa(QStringLiteral("[ControleFimAFim] %1 <CNJP>  </CNJP> %2 não encontrado no arquivo.")
                  .arg(abertura, fechamento));
        return false;
    }
    // Only the text between the CNPJ tags changes; "<emit><CNPJ>12.3</CNPJ></emit>" with "123"
    // becomes "<emit><CNPJ>123</CNPJ></emit>".
    documento = documento.left(inicio + aberturaDoCnpj.size()) + cnpj + documento.mid(fim);
    return true;
}

void ControleFimAFim::avisa(const QString &texto)
{
    // Passing the text as an argument to "%s" keeps a '%' inside it from being read as a format
    // directive.
    qWarning("%s", qUtf8Printable(texto));
}
