#ifndef DOCUMENTOXML_H
#define DOCUMENTOXML_H

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// Leitura dos documentos XML que chegam do aplicativo comercial e pequenas consultas a eles.
class DocumentoXml
{
public:
    // Falso para texto mal formado, para outra raiz ou para documento recusado por confereEstrutura().
    static bool le(const QByteArray &xml, const QString &raiz, QDomDocument *documento);
    // Falso para documento mal formado, com DTD (em qualquer codificação) ou com elementos
    // aninhados além de `profundidadeMaxima` (a conferência é a mesma do extrato).
    static bool confereEstrutura(const QByteArray &xml, int profundidadeMaxima);

    static QList<QDomElement> filhos(const QDomElement &pai, const QString &nome);
    // Texto do único filho com esse nome; `existe` falso quando não há exatamente um.
    static QString texto(const QDomElement &pai, const QString &nome, bool *existe = nullptr);
    static QDomElement acrescenta(QDomElement pai, const QString &nome, const QString &texto);
    // Elemento com esse nome em qualquer ponto abaixo de `raiz`.
    static bool contem(const QDomElement &raiz, const QString &nome);
    static QString declaracao() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"); }
    // Uma linha só, começando pela declaração.
    static QByteArray serializa(const QDomDocument &documento);
};

#endif
