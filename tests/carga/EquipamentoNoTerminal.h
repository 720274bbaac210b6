#ifndef EQUIPAMENTONOTERMINAL_H
#define EQUIPAMENTONOTERMINAL_H

#include "Message.h"
#include "PseudoTerminal.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>
#include <functional>
#include <thread>

// Um equipamento de teste no lado mestre de um pseudo-terminal, numa thread própria: cada pedido
// completo vai para a resposta que o teste definiu, e os bytes que ela devolve são escritos na
// porta. Assim o teste decide o que volta pela serial e quando, sem depender do emulador.
class EquipamentoNoTerminal
{
public:
    // Roda na thread do equipamento; vazio segura a resposta.
    using Resposta = std::function<QByteArray(const pbs::Message &pedido)>;

    EquipamentoNoTerminal();
    ~EquipamentoNoTerminal();
    EquipamentoNoTerminal(const EquipamentoNoTerminal &) = delete;
    EquipamentoNoTerminal &operator=(const EquipamentoNoTerminal &) = delete;

    QString porta() const { return m_terminal.caminhoEscravo(); }
    void defineResposta(Resposta resposta);
    // Bytes que o equipamento manda por conta própria, sem pedido (também de dentro de uma resposta).
    bool envia(const QByteArray &bytes) { return m_terminal.escreve(bytes); }
    int pedidosRecebidos() const { return m_pedidos; }

    // A resposta de um equipamento em operação, com o eco da sessão do pedido.
    static QByteArray respostaPadrao(const pbs::Message &pedido);
    // A mesma, mas um pedido de mais de 1 MiB leva só o eco 000000, sem o corpo ser decodificado.
    static QByteArray respostaCurta(const pbs::Message &pedido);
    static QByteArray mensagem(const QByteArray &codigo, const QByteArray &corpo);
    static QList<QByteArray> argumentos(const pbs::Message &pedido);
    static qint64 sessaoDoPedido(const pbs::Message &pedido);
    // A sessão como o equipamento a ecoa, em seis algarismos.
    static QByteArray eco(qint64 sessao);

private:
    void atende();
    QByteArray respostaPara(const pbs::Message &pedido);

    PseudoTerminal m_terminal;
    QMutex m_mutex;
    Resposta m_resposta;
    std::atomic<int> m_pedidos{0};
    std::atomic<bool> m_encerrar{false};
    std::thread m_thread;
};

#endif
