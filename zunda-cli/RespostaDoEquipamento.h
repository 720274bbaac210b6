#ifndef RESPOSTADOEQUIPAMENTO_H
#define RESPOSTADOEQUIPAMENTO_H

#include "LeitorDaResposta.h"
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
    // Os nomes dos campos de uma resposta pela família do código de retorno (os dois primeiros
    // algarismos); uma família sem leiaute próprio tem os campos padrão.
    static QStringList camposDaFamilia(const QString &familia);

    RespostaDoEquipamento(const QString &texto, const QStringList &nomes);

    // A resposta com as senhas dos documentos de rede (Wi-Fi, modem, proxy) escondidas: é o que
    // vai para a saída.
    QString texto() const { return m_lida.texto(); }
    // Campo n, contado de 1; vazio quando a resposta tem menos campos.
    QString campo(int n) const { return m_lida.campo(n); }
    QString codigo() const { return m_lida.codigo(); }
    QString mensagem() const { return m_lida.mensagem(); }
    bool aceita() const { return m_lida.aceita(); }

    // Aceita (0) ou recusada (1) com a linha do código e da mensagem; sem resposta ou sem a
    // biblioteca do driver (3) com o motivo. O JSON leva os campos com nome.
    ResultadoDoComando resultado() const;
    QJsonObject campos() const;
    // O driver que não carrega responde com o seu texto de falha, sem nenhum "|".
    bool semBiblioteca() const { return m_lida.textoDoDriver(); }

private:
    LeitorDaResposta m_lida;
    QStringList m_nomes;
};

#endif
