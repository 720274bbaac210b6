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
class DialogVenda : public QDialog
{
    Q_OBJECT
public:
    explicit DialogVenda(QWidget *parent = nullptr);
    ~DialogVenda() override;

    void defineModoCancelamento(bool cancelamento);
    QString xmlCarregado() const;
    QString chaveConsulta() const;

signals:
    void enviaDadoVendaCFe();
    void enviaDadoCancelamentoCFe();

public slots:
    void on_resposta(QString retorno);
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

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void mostraResumo(const LeitorDaResposta &lida);
    void guardaCFe(const QString &base64, const QString &chave);
    void mostraArquivoSalvo(const QString &caminho);
    void carregaArquivo(const QString &caminho);

    Ui::DialogVenda *ui;
    ConferenciaNaTela *m_conferencia = nullptr;
    bool m_modoCancelamento = false;
    // Um novo envio durante a consulta poderia emitir um segundo CF-e para a mesma compra.
    bool m_recuperando = false;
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
