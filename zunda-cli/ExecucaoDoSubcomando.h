#ifndef EXECUCAODOSUBCOMANDO_H
#define EXECUCAODOSUBCOMANDO_H

#include "TiposDeConsulta.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class IConfiguracao;
struct Subcomando;

// O que um subcomando recebe para rodar: a linha lida, a UF, os códigos e os arquivos de entrada,
// estes relativos ao diretório de onde o programa foi chamado.
class ExecucaoDoSubcomando
{
public:
    ExecucaoDoSubcomando(const Subcomando &subcomando, const QCommandLineParser &linha, const QString &diretorioDeChamada);

    const Subcomando &subcomando() const { return m_subcomando; }
    QStringList argumentos() const;
    bool tem(const QString &opcao) const { return m_linha.isSet(opcao); }
    QString valor(const QString &opcao) const { return m_linha.value(opcao); }
    // Valor inteiro da opção; falso, com o motivo, quando não é um número entre `menor` e `maior`.
    bool inteiro(const QString &opcao, int menor, int maior, int *numero, QString *erro) const;

    int uf() const { return m_uf; }
    bool ehMfe() const;
    void defineUf(int uf) { m_uf = uf; }

    QString codigo() const { return m_codigo; }
    void defineCodigo(const QString &codigo) { m_codigo = codigo; }

    IConfiguracao *ini() const;

    // Pedido com o código de ativação e a confirmação (o mesmo texto: ninguém o digita duas vezes aqui).
    IC_param pedidoComCodigo() const;
    // Pedido às funções do equipamento, como a tela de funções o monta; com o código quando a
    // função o usa.
    IC_param pedidoDeFuncao(const QString &funcao, bool comCodigo = true) const;

    QString caminho(const QString &informado) const;
    // Conteúdo de um arquivo de entrada; falso, com uma linha de motivo, quando ele falta ou não lê.
    bool leArquivo(const QString &informado, QByteArray *conteudo, QString *erro) const;

private:
    const Subcomando &m_subcomando;
    const QCommandLineParser &m_linha;
    QString m_diretorioDeChamada;
    int m_uf = 0;
    QString m_codigo;
};

#endif
