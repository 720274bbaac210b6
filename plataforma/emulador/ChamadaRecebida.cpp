/*
 * Holds one library call's family number, session and raw arguments, and formats its replies as
 * "|"-joined fields. Each reply starts with the zero-padded session and the EEEEE code, built from
 * the family and a reply number. `resposta` and `respostaComCCCC` differ only by the extra CCCC
 * field. `noFormatoDaFamilia` picks between them by `m_comCCCC`, and the two fixed errors go
 * through it.
 */
#include "ChamadaRecebida.h"

#include <QRegularExpression>

namespace {

constexpr int numeroDoErroDesconhecido = 99;

} // namespace

ChamadaRecebida::ChamadaRecebida(int familia, bool comCCCC, int sessao, QList<QByteArray> argumentos)
    : m_familia(familia)
    , m_comCCCC(comCCCC)
    , m_sessao(sessao)
    , m_argumentos(std::move(argumentos))
{
}

bool ChamadaRecebida::inteiro(int indice, int *valor) const
{
    // Both checks must pass: the pattern allows only an optional minus and 1 to 10 digits, and
    // toInt's ok rejects values outside int, so "2147483648" matches but fails. *valor is written
    // even when false is returned.
    static const QRegularExpression formato(QStringLiteral("^-?[0-9]{1,10}$"));
    const QString lido = texto(indice);
    bool ok = false;
    *valor = lido.toInt(&ok);
    return ok && formato.match(lido).hasMatch();
}

QString ChamadaRecebida::codigoDeRetorno(int numero) const
{
    // Family 8 with number 1 gives "08001"; field widths are minimums, so a number above 999 makes
    // the code longer than five digits.
    return QStringLiteral("%1%2").arg(m_familia, 2, 10, QLatin1Char('0')).arg(numero, 3, 10, QLatin1Char('0'));
}

QString ChamadaRecebida::resposta(int numero, const QString &mensagem, const QStringList &extras) const
{
    // The two empty strings fill the cod and mensagemSEFAZ positions, which these replies always
    // leave blank.
    return monta(numero, QStringList{mensagem, QString(), QString()} + extras);
}

QString ChamadaRecebida::respostaComCCCC(int numero, const QString &cccc, const QString &mensagem,
                                         const QStringList &extras) const
{
    return monta(numero, QStringList{cccc, mensagem, QString(), QString()} + extras);
}

QString ChamadaRecebida::codigoDeAtivacaoInvalido() const
{
    return noFormatoDaFamilia(1, QStringLiteral("Código de ativação inválido"));
}

QString ChamadaRecebida::erroDesconhecido() const
{
    return noFormatoDaFamilia(numeroDoErroDesconhecido, QStringLiteral("Erro desconhecido"));
}

QString ChamadaRecebida::noFormatoDaFamilia(int numero, const QString &mensagem) const
{
    // Fixed errors in a CCCC family carry "0000" as the rejection code.
    return m_comCCCC ? respostaComCCCC(numero, QStringLiteral("0000"), mensagem) : resposta(numero, mensagem);
}

QString ChamadaRecebida::sessaoComZeros(int sessao)
{
    // Session 42 becomes "000042"; a session above 999999 keeps all its digits.
    return QStringLiteral("%1").arg(sessao, 6, 10, QLatin1Char('0'));
}

QString ChamadaRecebida::monta(int numero, const QStringList &campos) const
{
    return (QStringList{sessaoComZeros(m_sessao), codigoDeRetorno(numero)} + campos).join(QLatin1Char('|'));
}
