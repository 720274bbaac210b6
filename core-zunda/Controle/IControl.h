#ifndef ICONTROL_H
#define ICONTROL_H

#include "TiposDeConsulta.h"

#include <QObject>
#include <QStringList>

#include <functional>

class ContextoSefaz;
class EventLoopThread;

// Controlador de uma família de operações do equipamento. Roda na thread única dos controladores,
// recebe cada pedido por executa() e termina cada um com exatamente um reportaFim().
class IControl : public QObject
{
    Q_OBJECT
public:
    // O nome só batiza a thread dos controladores, criada pelo primeiro deles.
    explicit IControl(const QString &nome);

    bool verificaParametro(const IC_param &valores, const QString &chave, bool reporta);
    // Para a thread dos controladores, quando existe. Um programa que sai sem a janela chama antes
    // de destruir a aplicação: com a thread ainda rodando, a saída do processo a derruba no meio.
    static void paraThreadDosControladores();

signals:
    void reportaAndamento(PASSOS_EXECUCAO passo);
    void reportaFim(IC_param resultados);

public slots:
    virtual void executa(IC_param valores) = 0;

protected:
    static ContextoSefaz &contexto();
    void registra(int nivel, const QString &mensagem);

    // Registra o pedido, reporta o passo 1 e roda o corpo; nenhuma exceção passa daqui.
    void atendePedido(IC_param &resultados, const std::function<void()> &corpo);
    // Confere as chaves na ordem dada; a primeira ausente encerra o pedido com falha.
    bool exigeParametros(const IC_param &valores, const QStringList &chaves, IC_param &resultados);
    // Um código inválido é reportado com o passo que diz por quê.
    bool validaCodigoAtivacao(const QString &codigo, const QString &confirmacao);
    // Valida "codigo" contra "confCod"; um código inválido encerra o pedido com falha.
    bool exigeCodigoValido(const IC_param &valores, IC_param &resultados);
    void encerraComFalha(IC_param &resultados);
    void encerraComFalha(IC_param &resultados, PASSOS_EXECUCAO passo);
    // Sem resposta é tempo esgotado; qualquer resposta é "sucesso" (o driver respondeu), com a
    // mensagem à parte. Se o equipamento aceitou, quem diz é a leitura da resposta.
    void encerraComResposta(IC_param &resultados, const QString &resposta);

    static QString texto(const IC_param &valores, const QString &chave);
    // Inteiro da primeira palavra (antes do primeiro espaço); 0 quando não é número.
    static int inteiroDaPrimeiraPalavra(const QString &texto);

private:
    static EventLoopThread *threadDosControladores;
};

#endif
