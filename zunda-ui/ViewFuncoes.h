#ifndef VIEWFUNCOES_H
#define VIEWFUNCOES_H

#include "DialogVenda.h"
#include "ViewDaJanela.h"

// Página "Funções": as funções do dia a dia do equipamento, a venda de teste e o cancelamento.
// Tabelas e listas do resultado vão para a janela de resultados; a resposta de uma venda volta ao diálogo.
class ViewFuncoes : public ViewDaJanela
{
    Q_OBJECT
public:
    ViewFuncoes(Ui::mainWindow2 *form, IControl *controle);

signals:
    void enviaRespostaCFe(QString resp);

public slots:
    void reportaFim(IC_param resultados) override;

private slots:
    void on_pushButton_Atualizar_clicked();
    void on_pushButton_ConsultaMFE_clicked();
    void on_pushButton_EstadoOperacional_clicked();
    void on_pushButton_Log_clicked();
    void on_pushButton_BloquearMFE_clicked();
    void on_pushButton_DesbloquearMFE_clicked();
    void on_pushButton_Limpar_clicked();
    void on_pushButton_CancelarVenda_clicked();
    void on_pushButton_Vender_clicked();
    void on_pushButton_VerExtrato_clicked();
    void on_pushButton_ConsultarSessao_clicked();
    void on_enviaDadoVendaCFe();
    void on_enviaDadoCancelamentoCFe();
    void on_consultaSessao(int sessao);

private:
    void conectaBotoes();
    void enviaComCodigoDaAtivacao(const QString &funcao);
    // Pergunta o código no diálogo; false quando o usuário desiste.
    bool pedeCodigo(IC_param &pedido);
    void mostraVenda(bool cancelamento);
    IC_param pedidoDoDialogoDeVenda(const QString &funcao) const;
    // true quando o resultado já foi mostrado e nada mais deve aparecer.
    bool mostraResultadoConcluido(const IC_param &resultados);
    // Venda, cancelamento e consulta de sessão: o resultado, aceito ou não, fica no diálogo.
    void respondeAoDialogo(const IC_param &resultados);
    void mostraTextoLongo(const QString &texto);
    void listaResultado(const IC_param &resultados, const QString &chave, int colunas, const QString &separador);
    void listaTabela(const IC_param &resultados, const QString &chave, const QString &titulo);
    void avisaChaveAusente(const QString &mensagem);

    DialogVenda m_dialogVenda;
};

#endif
