/*
 * Builds the identification of a new CF-e. nova copies the given fields, draws the random code and
 * passes everything to ChaveDeAcesso::monta to get the 44-digit key, which chaveComPrefixo then
 * prefixes.
 */
#include "IdentificacaoDoCFe.h"

#include "ChaveDeAcesso.h"

#include <QRandomGenerator>

IdentificacaoDoCFe IdentificacaoDoCFe::nova(int cUF, const QString &cnpjEmitente, const QString &numeroDeSerie,
                                            int numeroDoCFe, const QDateTime &emissao)
{
    IdentificacaoDoCFe id;
    id.cUF = cUF;
    id.cnpjEmitente = cnpjEmitente;
    id.numeroDeSerie = numeroDeSerie;
    id.numeroDoCFe = numeroDoCFe;
    // bounded(1000000) returns 0 to 999999, so the code always fits in six digits.
    id.codigoAleatorio = int(QRandomGenerator::global()->bounded(1000000));
    id.emissao = emissao;
    id.chave = ChaveDeAcesso::monta(cUF, emissao.date(), cnpjEmitente, numeroDeSerie, numeroDoCFe, id.codigoAleatorio);
    return id;
}

QString IdentificacaoDoCFe::chaveComPrefixo() const
{
    return ChaveDeAcesso::prefixo() + chave;
}
