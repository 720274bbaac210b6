#ifndef DIALOGVENDA_H
#define DIALOGVENDA_H

#include "DocumentoDeCancelamento.h"
#include "LeitorDaResposta.h"

#include <QDialog>

class ConferenciaNaTela;

namespace Ui {
class DialogVenda;
}

// Envia uma venda de teste ou o cancelamento da última venda a partir de um arquivo XML, mostra a
// resposta, guarda o CF-e devolvido e, depois de uma venda, gera o pedido de cancelamento dela.
// Um pedido por vez: do clique até o desfecho, nada mais sai daqui. Uma venda sem desfecho é
// conferida depois pela sessão ("Consultar Sessão"), que grava o CF-e encontrado.
class DialogVenda : public QDialog
{
    Q_OBJECT
public:
    explicit DialogVenda(QWidget *parent = nullptr);
    ~DialogVenda() override;

    void defineModoCancelamento(bool cancelamento);
    QString xmlCarregado() const;
    QString chaveConsulta() const;
    // Funções abre o diálogo para conferir uma sessão: o foco vai para o número.
    void focaSessao();

signals:
    void enviaDadoVendaCFe();
    void enviaDadoCancelamentoCFe();
    void consultaSessao(int sessao);
    // Quem opera não quer mais esperar a consulta da resposta perdida.
    void paraDeEsperar();

public slots:
    void on_resposta(QString retorno);
    // A resposta guardada de uma sessão consultada; o código diz se é de venda ou de cancelamento.
    void mostraRespostaDaSessao(const QString &retorno, int sessao);
    // Depois de uma recusa, a explicação fica abaixo da resposta.
    void mostraExplicacao(const QString &explicacao);
    // O número da sessão em que o pedido deste diálogo foi ao equipamento.
    void guardaSessaoDoEnvio(int sessao);
    // O pedido terminou (resposta, desfecho da consulta ou falha): os controles voltam.
    void terminaEnvio();
    // Enquanto a resposta perdida de um envio é consultada no equipamento: a linha de andamento.
    void mostraAndamentoDaRecuperacao(QString andamento);
    // O fim da consulta: "recuperada" (a resposta segue por on_resposta), "naoEmitida" ou "desconhecida".
    void mostraDesfechoDaRecuperacao(const QString &desfecho, const QString &explicacao);

private slots:
    void on_pushButton_abrirArquivo_clicked();
    void on_pushButton_Enviar_clicked();
    void on_pushButton_abrirBrowser_clicked();
    void on_pushButton_gerarXmlCancelamento_clicked();
    void on_pushButton_verExtrato_clicked();
    void on_pushButton_consultarSessao_clicked();
    void on_pushButton_pararDeEsperar_clicked();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void mostraResposta(const QString &retorno, bool cancelamento, const QString &nomeDoArquivo);
    void mostraResumo(const LeitorDaResposta &lida);
    void guardaCFe(const QString &base64, const QString &chave, bool cancelamento, const QString &nomeDoArquivo);
    void comecaEnvio();
    void atualizaBotoes();
    void mostraArquivoSalvo(const QString &caminho);
    void carregaArquivo(const QString &caminho);

    Ui::DialogVenda *ui;
    ConferenciaNaTela *m_conferencia = nullptr;
    bool m_modoCancelamento = false;
    // Do clique até o desfecho: um segundo envio emitiria um segundo CF-e para a mesma compra.
    bool m_enviando = false;
    bool m_recuperando = false;
    bool m_temArquivo = false;
    // Só a venda aceita que está na tela gera o pedido de cancelamento, com a chave dela.
    bool m_vendaAceitaNaTela = false;
    int m_sessaoDoEnvio = 0;
    // O arquivo da venda aceita na tela: dá o nome do pedido de cancelamento.
    QString m_nomeDaVenda;
    QString m_arquivoGravado;
    QString m_xmlCarregado;
    QString m_nomeDoArquivo;
    QString m_chave;
    QString m_total;
    QString m_cpfCnpjCliente;
    QString m_assinaturaQrCode;
    // O pedido de cancelamento da última venda, montado do CF-e que ela devolveu.
    DocumentoDeCancelamento m_cancelamento;
    // O pedido de cancelamento gravado para a última venda; vazio até ser gerado.
    QString m_cancelamentoDaVenda;
    QByteArray m_cfeEmitido;
    // A última venda: o extrato do cancelamento dela leva a assinatura da venda no QR code.
    QByteArray m_vendaEmitida;
};

#endif
