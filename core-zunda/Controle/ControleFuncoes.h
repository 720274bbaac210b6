#ifndef CONTROLEFUNCOES_H
#define CONTROLEFUNCOES_H

#include "IControl.h"

#include <atomic>

class DriverSefaz;

// As funções do dia a dia do equipamento; cada pedido nomeia uma em "funcao".
class ControleFuncoes : public IControl
{
    Q_OBJECT
public:
    ControleFuncoes();

    // Chamado de qualquer thread: a consulta da resposta perdida em curso para na próxima pausa,
    // com o resultado desconhecido.
    void paraDeEsperar();

signals:
    // Antes de chamar o driver para a venda ou o cancelamento: quem opera guarda o número para
    // consultar a sessão depois, se o processo morrer no meio.
    void enviandoNaSessao(int sessao);
    // A cada tentativa de recuperar a resposta perdida, a linha de andamento.
    void recuperandoResposta(QString andamento);

public slots:
    void executa(IC_param valores) override;

private:
    // Cada função chama o driver e devolve true, ou encerra o pedido e devolve false.
    using Funcao = bool (ControleFuncoes::*)();
    using ChamadaComCodigo = const char *(DriverSefaz::*)(int, const char *);

    void atende(const IC_param &valores);
    void verificaCondicoes();
    bool encerraSemCondicoes();

    bool consultaEquipamento();
    bool consultaEstadoOperacional();
    bool enviaVenda();
    bool cancelaUltimaVenda();
    bool consultaSessao();
    bool reinicia();
    bool bloqueia();
    bool desbloqueia();
    bool atualiza();
    bool extraiLog();
    bool chamaComCodigoValido(ChamadaComCodigo chamada);
    void guardaLogExtraido(const QString &base64);
    void interpretaLogExtraido(const QString &base64);
    void chamaDriver(const char *resposta);
    bool recuperaSemResposta(int sessao, const QString &familia, const QString &estadoAntes, const QString &venda);
    static QString estadoAtual(const QByteArray &codigo);

    bool m_temFuncao = false;
    bool m_codigoValido = false;
    bool m_temDecodBase64 = false;
    bool m_temEstado = false;
    QString m_resposta;
    IC_param m_resultados;
    IC_param m_pedido;
    std::atomic<bool> m_desistiu{false};
};

#endif
