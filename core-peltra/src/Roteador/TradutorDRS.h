#ifndef TRADUTORDRS_H
#define TRADUTORDRS_H

#include "IProcessadorDeMensagens.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

class IDeviceCom;
class QIODevice;

// Lado do driver: monta em mensagens os bytes que o driver manda pelo servidor TCP, entrega-as
// ao roteador marcadas com a conexão de onde vieram e escreve cada resposta na conexão que a
// marca dela indica. Uma mensagem só começa quando um pedido comum cabe nos limites de memória, e
// o corpo grande declarado só é lido quando cabe sem tomar a reserva dos comuns: o resto espera no
// cliente. Uma conexão com pedidos demais à espera do equipamento também não é lida até a fila andar.
class TradutorDRS : public IProcessadorDeMensagens
{
    Q_OBJECT
public:
    explicit TradutorDRS(IDeviceCom *enlace);

    // O maior pedido que o reconhecedor aceita: corpo de 20 MiB e o cabeçalho.
    static constexpr qint64 maiorCabecalho = 4096;
    static constexpr qint64 maiorPedido = 20 * 1024 * 1024 + maiorCabecalho;
    // Um corpo até este tamanho é de um pedido comum (uma venda grande cabe folgada).
    static constexpr qint64 maiorCorpoComum = 64 * 1024;
    // Parte da memória que só pedidos comuns usam: nenhum corpo grande declarado a toma.
    static constexpr qint64 reservaDosComuns = 2 * 1024 * 1024;
    // O que todas as conexões juntas podem deixar à espera do equipamento ou pela metade. O pedido
    // que vai ao equipamento sai daqui e fica duas vezes na memória enquanto é serializado: com o
    // que sobra para os outros, a ponte nunca segura mais que três pedidos do maior tamanho, além
    // da reserva dos comuns.
    static constexpr qint64 limiteTotal = maiorPedido + maiorPedido / 2 + reservaDosComuns;
    // Pedidos de uma conexão à espera de resposta além dos quais ela não é lida.
    static constexpr int maximoDePedidosEmEspera = 4;
    // Um corpo grande que chega mais devagar que isto, passados os primeiros segundos, é descartado.
    static constexpr qint64 menorTaxaDoCorpoPorSegundo = 64 * 1024;
    static constexpr int carenciaDoCorpoMs = 5000;
    static constexpr int prazoDoPedidoPadraoMs = 30000;
    // Um pedido que não chega inteiro nesse tempo, contado do primeiro byte, fecha a conexão. O
    // tempo em que a própria ponte deixou de ler a conexão não conta.
    void definePrazoDoPedido(int ms);

signals:
    // A conexão da marca acabou: ninguém mais espera os pedidos dela.
    void conexaoAcabou(QByteArray marca);

public slots:
    void recebe(QByteArray dados, QIODevice *conexao);
    void conexaoEncerrada(QIODevice *conexao);
    // Quanto os pedidos de uma conexão ocupam na fila do lado do equipamento.
    void esperaNoEquipamento(QByteArray marca, qint64 bytes);
    // O pedido da marca não terá resposta: a conexão é fechada e o driver desiste na hora.
    void pedidoSemResposta(QByteArray marca);
    void slot_processar(pbs::Message m) override;

private:
    // Por que a conexão deixou de ser lida.
    enum Suspensao { Lida, SemMemoria, FilaCheia, CorpoGrande };

    struct Conexao
    {
        // Vivo enquanto a conexão vive: um pedido dividido entre leituras é remontado só com os
        // bytes da própria conexão.
        pbs::Message reconhecedor;
        // Marca dos pedidos desta conexão; nunca reusada, nem depois que ela acaba.
        QByteArray marca;
        // O pedaço lido e a posição até onde foi reconhecido; o resto espera caber nos limites.
        QByteArray pedaco;
        int posicao = 0;
        Suspensao suspensao = Lida;
        // Pedidos entregues ao roteador ainda sem resposta.
        int pedidosEmCurso = 0;
        // Desde o primeiro byte do pedido pela metade, ou desde a retomada da leitura; o que
        // passou antes da suspensão fica somado à parte.
        QElapsedTimer inicioDoPedido;
        qint64 decorridoAntesDaSuspensaoMs = 0;
        // O corpo grande recebeu lugar na memória; daí conta a taxa com que ele chega, no tempo
        // das varreduras (uma thread principal presa, escrevendo na serial, não conta contra ele).
        bool corpoGrandeAceito = false;
        qint64 tempoDoCorpoMs = 0;
    };

    void consome(QIODevice *conexao, Conexao &estado);
    bool trataResultado(QIODevice *conexao, Conexao &estado, pbs::Message::ParseResult resultado);
    void responde(pbs::Message m);
    void mudaPedidosEmCurso(QIODevice *conexao, Conexao &estado, int diferenca);
    void informaOEnlace(QIODevice *conexao, const Conexao &estado);
    bool suspende(QIODevice *conexao, Conexao &estado);
    void retomaAsQueCabem();
    void fechaPedidosLentos();
    bool lenta(const Conexao &estado) const;
    bool podeComecarMensagem() const;
    bool cabeOCorpoGrande(const Conexao &estado) const;
    static bool esperaCorpoGrande(const Conexao &estado);
    qint64 emEspera(const Conexao &estado) const;
    qint64 totalEmEspera() const;
    static qint64 pelaMetade(const Conexao &estado);
    static bool emCorpo(const Conexao &estado);

    IDeviceCom *m_enlace;
    QHash<QIODevice *, Conexao> m_conexoes;
    QHash<QByteArray, QIODevice *> m_conexaoDaMarca;
    // As que pararam de ser lidas esperando memória, na ordem em que pararam: para começar uma
    // mensagem, e para o corpo grande de uma começada.
    QList<QIODevice *> m_suspensas;
    QList<QIODevice *> m_corposEmEspera;
    QIODevice *m_retomada = nullptr;
    // Bytes na fila do equipamento por marca.
    QHash<QByteArray, qint64> m_naFila;
    qint64 m_totalNaFila = 0;
    quint64 m_ultimaMarca = 0;
    int m_prazoDoPedidoMs = prazoDoPedidoPadraoMs;
    QTimer m_varredura;
    QElapsedTimer m_ultimaVarredura;
    QByteArray m_codigoDoUltimoPedido;
    QElapsedTimer m_relogioDoPedido;
};

#endif
