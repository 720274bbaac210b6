#ifndef IVIEW_H
#define IVIEW_H

#include "LeitorDaResposta.h"
#include "TiposDeConsulta.h"

#include <QObject>
#include <QStringList>

class IControl;
class ITelaDeConsulta;

// Tela de uma família de operações, na thread da interface. Manda pedidos ao seu controlador
// por executa() e recebe dele os passos e o resultado.
class IView : public QObject
{
    Q_OBJECT
public:
    explicit IView(IControl *controle);

    // A tela do processo; instalada uma vez pela interface gráfica, antes da primeira consulta.
    static void defineTela(ITelaDeConsulta *tela);

signals:
    void executa(IC_param valores);

public slots:
    virtual void reportaAndamento(PASSOS_EXECUCAO passo) = 0;
    virtual void reportaFim(IC_param resultados) = 0;

protected:
    void iniciaConsulta(const IC_param &pedido);
    bool exibeAndamento(PASSOS_EXECUCAO passo);
    void encerraConsulta(const IC_param &resultados);

    void registra(int nivel, const QString &mensagem);
    // A resposta do equipamento que o controlador devolveu; vazia sem resposta.
    static LeitorDaResposta resposta(const IC_param &resultados);
    // "código - mensagem", e numa recusa o código de rejeição e o que ele quer dizer.
    static QString textoDoResultado(const LeitorDaResposta &resposta);

    QString m_nome;

private:
    void conecta(bool conectou, const char *mensagemDeFalha);
    void mostraResultado(const IC_param &resultados);
};

#endif
