#ifndef TRAVAENTREPROCESSOS_H
#define TRAVAENTREPROCESSOS_H

#include "Prazo.h"

#include <QByteArray>

// A vez de falar com a ponte, entre todos os processos da máquina: a ponte responde à conexão
// que falou por último, então duas chamadas ao mesmo tempo trocariam as respostas.
// A vez é devolvida quando o objeto morre (ou o processo termina).
class TravaEntreProcessos
{
public:
    // Uma trava por ponte: todos os processos que falam com ela usam o mesmo arquivo.
    explicit TravaEntreProcessos(const QByteArray &enderecoDaPonte);
    ~TravaEntreProcessos();
    TravaEntreProcessos(const TravaEntreProcessos &) = delete;
    TravaEntreProcessos &operator=(const TravaEntreProcessos &) = delete;

    // Falso só quando o prazo acaba antes da vez. Um arquivo de trava que não se deixa abrir
    // (de outro usuário, sem permissão de leitura) não impede a chamada: ela segue sem a trava.
    bool adquire(const Prazo &prazo);

private:
    static QByteArray caminhoDoArquivo(const QByteArray &enderecoDaPonte);
    void abre(const QByteArray &caminho);

    int m_descritor = -1;
};

#endif
