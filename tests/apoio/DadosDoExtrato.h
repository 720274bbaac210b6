#ifndef DADOSDOEXTRATO_H
#define DADOSDOEXTRATO_H

#include <QByteArray>
#include <QFile>
#include <QString>

// Os CF-e feitos à mão dos testes do extrato (tests/core-zunda/Extrato/dados) e o que os seus
// códigos devem trazer, escrito aqui por extenso e não calculado pelo código em teste.
namespace DadosDoExtrato {

inline QByteArray arquivo(const QString &nome)
{
    QFile arquivo(QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/") + nome);
    arquivo.open(QIODevice::ReadOnly);
    return arquivo.readAll();
}

inline QByteArray venda() { return arquivo(QStringLiteral("venda-008.xml")); }
inline QByteArray cancelamento() { return arquivo(QStringLiteral("cancelamento-008.xml")); }

inline QString chaveDaVenda() { return QStringLiteral("35261261099008000141599000040190000421234568"); }
inline QString chaveDoCancelamento() { return QStringLiteral("35261261099008000141599000040190000436543219"); }

// A venda com o dígito verificador da chave trocado: o resto do CF-e continua bom.
inline QByteArray vendaComDigitoErrado()
{
    const QString chave = chaveDaVenda();
    QString errada = chave;
    errada[43] = QLatin1Char(chave.at(43) == QLatin1Char('9') ? '0' : '9');
    return QString::fromUtf8(venda()).replace(chave, errada).toUtf8();
}

inline QString assinaturaDaVenda()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return QString::fromLatin1(bytes.toBase64());
}

inline QString assinaturaDoCancelamento()
{
    QByteArray bytes;
    for (int i = 255; i >= 0; --i)
        bytes += char(i);
    return QString::fromLatin1(bytes.toBase64());
}

inline QString qrDaVenda()
{
    return chaveDaVenda() + QStringLiteral("|20261213143555|69.00|11222333000181|") + assinaturaDaVenda();
}

// A venda cancelada leva a assinatura da própria venda, que só o CF-e dela traz.
inline QString qrDaVendaCancelada()
{
    return qrDaVenda();
}

// O cancelamento em condição de teste: o documento de cancelamento não tem tpAmb, só a
// assinatura oficial de testes diz que ele é de teste.
inline QByteArray cancelamentoDeTeste()
{
    QString xml = QString::fromUtf8(cancelamento());
    const int inicio = xml.indexOf(QStringLiteral("<signAC>")) + 8;
    xml.replace(inicio, xml.indexOf(QStringLiteral("</signAC>")) - inicio,
                QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"));
    return xml.toUtf8();
}

inline QString qrDoCancelamento()
{
    return chaveDoCancelamento() + QStringLiteral("|20261213144010|69.00|11222333000181|") + assinaturaDoCancelamento();
}

} // namespace DadosDoExtrato

#endif
