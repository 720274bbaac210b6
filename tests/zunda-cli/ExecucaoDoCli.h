#ifndef EXECUCAODOCLI_H
#define EXECUCAODOCLI_H

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Uma execução do zunda-cli de <build>/bin como processo: a saída, os textos e, com --json, o objeto.
struct ExecucaoDoCli
{
    int saida = -1;
    QString padrao;
    QString erro;

    // `programa` vazio: o zunda-cli de <build>/bin. Com `erroPara`, a saída de erro vai para esse
    // arquivo (um terminal, por exemplo) em vez de ser lida.
    static ExecucaoDoCli roda(const QStringList &argumentos, const QByteArray &entrada = QByteArray(),
                              const QString &programa = QString(), const QString &erroPara = QString());

    QJsonObject json() const;
    // O valor de "a.b.c" no objeto JSON, como texto (números em decimal).
    // "a.b.0.c": um número entra numa lista.
    QString valorJson(const QString &caminho) const;
};

#endif
