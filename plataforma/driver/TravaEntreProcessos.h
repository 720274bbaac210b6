#ifndef TRAVAENTREPROCESSOS_H
#define TRAVAENTREPROCESSOS_H

#include "Prazo.h"

#include <QByteArray>
#include <QtGlobal>

// A vez de falar com a ponte entre os processos do mesmo usuário. A ponte de hoje entrega cada
// resposta à conexão do seu pedido; uma ponte mais antiga responde à conexão que falou por
// último, e com ela duas chamadas ao mesmo tempo trocariam as respostas.
// A vez é devolvida quando o objeto morre (ou o processo termina).
//
// A vez segue a ordem de chegada: cada processo que espera deixa no diretório um bilhete com o
// instante em que chegou, e só tenta a trava quando nenhum bilhete vivo é mais antigo que o seu.
// Assim quem acabou de devolver a vez e pede de novo vai para o fim da fila, e ninguém morre de
// espera. O bilhete de um processo que morreu não vale: a trava dele caiu com ele.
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
    enum Tentativa { Obtida, Ocupada, Inutilizavel };

    static QByteArray diretorioDoUsuario();
    static QByteArray nomeDoArquivo(const QByteArray &enderecoDaPonte);
    // Prefixo dos bilhetes desta trava; o resto do nome ordena os bilhetes pela chegada.
    QByteArray prefixoDosBilhetes() const { return m_nome + ".fila."; }
    static QByteArray instante(quint64 marcaDeTempo, quint64 processo);
    void abre();
    Tentativa tentaTravar();
    // Falso quando não deu para deixar o bilhete: a espera segue, só que sem ordem.
    bool tiraBilhete();
    // Verdadeiro quando nenhum bilhete vivo chegou antes do nosso (apaga os de processos mortos).
    bool primeiroDaFila();
    void devolveBilhete();
    void fecha();

    QByteArray m_diretorio;
    QByteArray m_nome;
    QByteArray m_bilhete;
    // Descritores (no Windows, os HANDLEs) da trava e do bilhete.
    qintptr m_descritor = -1;
    qintptr m_descritorDoBilhete = -1;
};

#endif
