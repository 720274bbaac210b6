#ifndef RESPOSTADOEQUIPAMENTO_H
#define RESPOSTADOEQUIPAMENTO_H

#include "ResultadoDoComando.h"

#include <QJsonObject>
#include <QStringList>

// A resposta do driver a uma chamada: os campos separados por "|", com nome para o JSON, e o
// desfecho que ela dá à linha de comando.
class RespostaDoEquipamento
{
public:
    // Nomes dos campos de cada leiaute de resposta, na ordem.
    static QStringList camposPadrao();        // sessão, código, mensagem, código e mensagem da Sefaz
    static QStringList camposComRejeicao();   // vinculação: o código de rejeição antes da mensagem
    static QStringList camposDeVenda();       // venda e cancelamento
    static QStringList camposDoFimAFim();
    static QStringList camposDoEstado();
    static QStringList camposDoLog();
    static QStringList camposDaAtivacao();
    // Os campos de uma resposta pela família do código de retorno (os dois primeiros algarismos),
    // com o campo da mensagem; uma família sem leiaute próprio tem os campos padrão.
    static QStringList camposDaFamilia(const QString &familia, int *campoDaMensagem);

    RespostaDoEquipamento(const QString &texto, const QStringList &nomes, int campoDaMensagem = 3);

    // A resposta com as senhas dos documentos de rede (Wi-Fi, modem, proxy) escondidas: é o que
    // vai para a saída.
    QString texto() const { return m_texto; }
    // Campo n, contado de 1; vazio quando a resposta tem menos campos.
    QString campo(int n) const;
    QString codigo() const { return campo(2); }
    QString mensagem() const;
    bool aceita() const;

    // Aceita (0) ou recusada (1) com a linha do código e da mensagem; sem resposta ou sem a
    // biblioteca do driver (3) com o motivo. O JSON leva os campos com nome.
    ResultadoDoComando resultado() const;
    QJsonObject campos() const;
    // O driver que não carrega responde com o seu texto de falha, sem nenhum "|".
    bool semBiblioteca() const;

private:
    static QString escondeSenhas(const QString &texto);

    QString m_texto;
    QStringList m_campos;
    QStringList m_nomes;
    int m_campoDaMensagem;
};

#endif
