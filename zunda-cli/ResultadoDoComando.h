#ifndef RESULTADODOCOMANDO_H
#define RESULTADODOCOMANDO_H

#include <QJsonObject>
#include <QStringList>

// O desfecho de um subcomando: o código de saída, as linhas para quem lê no terminal, a linha de
// erro e o objeto JSON para scripts.
class ResultadoDoComando
{
public:
    enum Saida {
        Aceito = 0,        // o equipamento aceitou
        Recusado = 1,      // o equipamento recusou (código e mensagem dele)
        Uso = 2,           // linha de comando ou entrada inválida; nada chegou ao equipamento
        SemResposta = 3,   // sem resposta do equipamento ou sem a biblioteca do driver
        NaoGravado = 4,    // o equipamento respondeu (ou nada se pediu a ele), mas o arquivo pedido não foi gravado
    };

    static ResultadoDoComando deUso(const QString &motivo);
    static ResultadoDoComando semResposta(const QString &motivo);

    int saida = Aceito;
    QStringList linhas;
    QString erro;          // uma linha na saída de erro, sem o nome do programa
    QJsonObject json;      // campos próprios do subcomando
    bool naSaidaDeErro = false; // a saída padrão leva outros bytes (os da impressora): tudo vai para a de erro

    // Sem JSON: as linhas na saída padrão e o erro na de erro. Com JSON: um objeto só na saída padrão.
    // Com naSaidaDeErro, o que iria para a saída padrão vai para a de erro.
    void imprime(const QString &comando, bool emJson) const;
    // O que `imprime` põe na saída padrão.
    QByteArray saidaPadrao(const QString &comando, bool emJson) const;

    static QString nomeDaSaida(int saida);
};

#endif
