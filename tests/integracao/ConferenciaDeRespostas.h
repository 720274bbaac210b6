#ifndef CONFERENCIADERESPOSTAS_H
#define CONFERENCIADERESPOSTAS_H

#include <QByteArray>
#include <QString>

// Confere uma resposta do equipamento como um aplicativo comercial estrito a lê: UTF-8 estrito,
// campos separados por "|" na quantidade da função e do código de retorno, a sessão ecoada em seis
// algarismos, o código de retorno de cinco algarismos da família da função e, nos campos em base64,
// um CF-e cujo infCFe/@Id é a chave do campo 9, com dígito, UF, data, CNPJ e série do equipamento.
class ConferenciaDeRespostas
{
public:
    struct Equipamento
    {
        int cUF;
        QString cnpjDoContribuinte;
        QString numeroDeSerie;
    };

    explicit ConferenciaDeRespostas(const Equipamento &equipamento) : m_equipamento(equipamento) {}

    // O primeiro problema encontrado; vazio quando a resposta está na disposição certa.
    QString problema(const QByteArray &funcao, int sessao, const QByteArray &resposta) const;

    // Chave "CFe" + 44 algarismos com o dígito do módulo 11.
    static bool chaveValida(const QString &chaveComPrefixo);

private:
    Equipamento m_equipamento;
};

#endif
