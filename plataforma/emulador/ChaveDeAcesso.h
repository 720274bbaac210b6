#ifndef CHAVEDEACESSO_H
#define CHAVEDEACESSO_H

#include <QDate>
#include <QString>

// Chave de acesso de 44 algarismos de um CF-e: cUF, AAMM, CNPJ do emitente, modelo "59",
// número de série do equipamento, número do CF-e, código aleatório e dígito verificador.
class ChaveDeAcesso
{
public:
    static QString monta(int cUF, const QDate &emissao, const QString &cnpjEmitente, const QString &numeroDeSerie,
                         int numeroDoCFe, int codigoAleatorio);
    // "CFe" seguido de 44 algarismos cujo último confere com os demais.
    static bool valida(const QString &chaveComPrefixo);

    static QString prefixo() { return QStringLiteral("CFe"); }
};

#endif
