/*
 * Splits a device response on "|" and answers questions about it from the return code in field 2
 * and the rejection code in field 3. It tells whether the response was accepted or rejected,
 * whether the device is still processing, and where the message sits. The message is at position
 * 3, or at 4 when a four-digit rejection code is present. The Sefaz code and message follow it.
 */
#include "LeitorDaResposta.h"

#include <QRegularExpression>

namespace {

// Counted as success even though it does not end in 000.
const QString pedidoDeCertificadoCriado = QStringLiteral("04006");
// Famílias cujo terceiro campo é o código de rejeição: vinculação, venda e cancelamento.
const QStringList familiasComRejeicao = {LeitorDaResposta::familiaDaVenda(), LeitorDaResposta::familiaDoCancelamento(),
                                         QStringLiteral("13")};

} // namespace

LeitorDaResposta::LeitorDaResposta(const QString &texto)
    : m_texto(texto)
    , m_campos(texto.split(QLatin1Char('|')))
{
}

QString LeitorDaResposta::campo(int n) const
{
    // Out-of-range positions, including zero, give an empty string. For example, "5|06000" has two
    // fields, so campo(3) is empty.
    return n >= 1 && n <= m_campos.size() ? m_campos.at(n - 1) : QString();
}

bool LeitorDaResposta::ehSucesso(const QString &codigo)
{
    // Exactly two digits followed by 000. "06000" matches; "0600" and "06000x" do not.
    static const QRegularExpression sucesso(QStringLiteral("^\\d\\d000$"));
    return sucesso.match(codigo).hasMatch() || codigo == pedidoDeCertificadoCriado;
}

bool LeitorDaResposta::aceita() const
{
    return ehSucesso(codigo());
}

bool LeitorDaResposta::csrCriado() const
{
    return codigo() == pedidoDeCertificadoCriado;
}

// Só quando a família o traz e o campo tem os quatro algarismos: uma recusa curta, sem o CCCC,
// tem a mensagem no terceiro campo.
QString LeitorDaResposta::codigoDeRejeicao() const
{
    static const QRegularExpression cccc(QStringLiteral("^\\d{4}$"));
    // Example: "5|06001|1999|msg" yields "1999". "5|06001|msg" has only three fields, so it yields
    // empty.
    if (!familiasComRejeicao.contains(familia()) || m_campos.size() < 4)
        return QString();
    const QString codigo = campo(CodigoDeRejeicao);
    return cccc.match(codigo).hasMatch() ? codigo : QString();
}

bool LeitorDaResposta::rejeitada() const
{
    const QString codigo = codigoDeRejeicao();
    return !codigo.isEmpty() && codigo != QLatin1String("0000");
}

bool LeitorDaResposta::recusaDeConteudo() const
{
    return (codigo() == QLatin1String("06010") || codigo() == QLatin1String("07007")) && !codigoDeRejeicao().isEmpty();
}

int LeitorDaResposta::posicaoDaMensagem() const
{
    // Example: "5|06001|1999|msg" puts the message at 4; "5|06001|msg" puts it at 3.
    return codigoDeRejeicao().isEmpty() ? 3 : 4;
}

bool LeitorDaResposta::sessaoDesconhecida() const
{
    return codigo() == QLatin1String("11003");
}

bool LeitorDaResposta::emProcessamento() const
{
    // Any two leading characters are accepted, as long as the code is five long.
    return codigo().size() == 5 && codigo().endsWith(QLatin1String("098"));
}

QString LeitorDaResposta::resumo() const
{
    // Driver text has no code, so the result starts with " - " followed by the text.
    return QStringList{codigo(), mensagem()}.join(QStringLiteral(" - "));
}
