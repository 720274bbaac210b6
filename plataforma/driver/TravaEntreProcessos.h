#ifndef TRAVAENTREPROCESSOS_H
#define TRAVAENTREPROCESSOS_H

#include "Prazo.h"

#include <QByteArray>

// A vez de falar com a ponte entre os processos do mesmo usuário. A ponte de hoje entrega cada
// resposta à conexão do seu pedido; uma ponte mais antiga responde à conexão que falou por
// último, e com ela duas chamadas ao mesmo tempo trocariam as respostas.
// A vez é devolvida quando o objeto morre (ou o processo termina).
//
// O arquivo fica num diretório só do usuário: nenhum outro usuário consegue segurar a vez,
// trocar o arquivo por uma FIFO ou por um link, nem fazer a chamada esperar além do prazo.
class TravaEntreProcessos
{
public:
    // Uma trava por ponte: os processos do usuário que falam com ela usam o mesmo arquivo.
    explicit TravaEntreProcessos(const QByteArray &enderecoDaPonte);
    ~TravaEntreProcessos();
    TravaEntreProcessos(const TravaEntreProcessos &) = delete;
    TravaEntreProcessos &operator=(const TravaEntreProcessos &) = delete;

    // Falso só quando o prazo acaba antes da vez. Sem um diretório só do usuário, ou com algo
    // que não seja um arquivo comum dele no caminho, a chamada segue sem a trava.
    bool adquire(const Prazo &prazo);

private:
    static QByteArray diretorioDoUsuario();
    static QByteArray nomeDoArquivo(const QByteArray &enderecoDaPonte);
    void abre(const QByteArray &caminho);

    int m_descritor = -1;
};

#endif
