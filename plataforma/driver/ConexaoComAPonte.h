#ifndef CONEXAOCOMAPONTE_H
#define CONEXAOCOMAPONTE_H

#include "Prazo.h"

#include <QByteArray>

// Uma conexão TCP com a ponte, só com chamadas do sistema: a biblioteca roda em programas que
// não têm laço de eventos nem objeto de aplicação. Toda espera termina no prazo da chamada.
class ConexaoComAPonte
{
public:
    ConexaoComAPonte() = default;
    ~ConexaoComAPonte();
    ConexaoComAPonte(const ConexaoComAPonte &) = delete;
    ConexaoComAPonte &operator=(const ConexaoComAPonte &) = delete;

    // Falso quando a ponte recusa a conexão (na hora) ou o prazo acaba.
    bool conecta(const QByteArray &host, quint16 porta, const Prazo &prazo);
    bool envia(const QByteArray &dados, const Prazo &prazo);
    // O que chegar primeiro; vazio quando a conexão fechou, falhou ou o prazo acabou.
    QByteArray recebe(const Prazo &prazo);
    // Endereço numérico e porta da ponte conectada ("127.0.0.1-9012"), como quer que ela tenha
    // sido nomeada.
    QByteArray enderecoDaPonte() const;

private:
    bool conectaA(const void *endereco, unsigned tamanho, const Prazo &prazo);
    bool aguarda(short evento, const Prazo &prazo);
    void fecha();

    // O socket: um descritor no Unix, um SOCKET (do tamanho de um ponteiro) no Windows.
    qintptr m_descritor = -1;
};

#endif
