#ifndef IDENTIFICACAODOCFE_H
#define IDENTIFICACAODOCFE_H

#include <QDateTime>
#include <QString>

// O que o equipamento atribui a cada CF-e que emite: número, código aleatório, instante e chave.
struct IdentificacaoDoCFe
{
    int cUF = 0;
    QString cnpjEmitente;
    QString numeroDeSerie;
    int numeroDoCFe = 0;
    int codigoAleatorio = 0;
    QDateTime emissao;
    QString chave;                  // 44 algarismos

    // Sorteia o código aleatório e monta a chave.
    static IdentificacaoDoCFe nova(int cUF, const QString &cnpjEmitente, const QString &numeroDeSerie,
                                   int numeroDoCFe, const QDateTime &emissao);

    QString dataDeEmissao() const { return emissao.toString(QStringLiteral("yyyyMMdd")); }
    QString horaDeEmissao() const { return emissao.toString(QStringLiteral("hhmmss")); }
    QString carimbo() const { return dataDeEmissao() + horaDeEmissao(); }
    QString chaveComPrefixo() const;
};

#endif
