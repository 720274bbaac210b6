#ifndef CHAMADARECEBIDA_H
#define CHAMADARECEBIDA_H

#include <QByteArray>
#include <QList>
#include <QStringList>

// Uma chamada da biblioteca já separada em sessão e argumentos, e as respostas da sua família:
// campos separados por "|", o primeiro com a sessão em 6 algarismos e o segundo com o código EEEEE.
class ChamadaRecebida
{
public:
    // `comCCCC`: a família responde com o código de rejeição CCCC no terceiro campo.
    ChamadaRecebida(int familia, bool comCCCC, int sessao, QList<QByteArray> argumentos);

    int sessao() const { return m_sessao; }
    int quantosArgumentos() const { return m_argumentos.size(); }
    QByteArray bytes(int indice) const { return m_argumentos.value(indice); }
    QString texto(int indice) const { return QString::fromUtf8(m_argumentos.value(indice)); }
    // Inteiro de 32 bits em decimal, sem espaços.
    bool inteiro(int indice, int *valor) const;

    QString codigoDeRetorno(int numero) const;
    // sessão|EEEEE|mensagem|cod|mensagemSEFAZ, mais os campos extras.
    QString resposta(int numero, const QString &mensagem, const QStringList &extras = {}) const;
    // sessão|EEEEE|CCCC|mensagem|cod|mensagemSEFAZ, mais os campos extras.
    QString respostaComCCCC(int numero, const QString &cccc, const QString &mensagem, const QStringList &extras = {}) const;
    // xx001 "Código de ativação inválido" no formato da família.
    QString codigoDeAtivacaoInvalido() const;
    // xx099 "Erro desconhecido" no formato da família.
    QString erroDesconhecido() const;

    static QString sessaoComZeros(int sessao);

private:
    QString noFormatoDaFamilia(int numero, const QString &mensagem) const;
    QString monta(int numero, const QStringList &campos) const;

    int m_familia;
    bool m_comCCCC;
    int m_sessao;
    QList<QByteArray> m_argumentos;
};

#endif
