#ifndef DIALOGFUNCAO_H
#define DIALOGFUNCAO_H

#include <QDialog>

namespace Ui {
class DialogFuncao;
}

// Pergunta, antes de uma operação, o que ela precisa: no modo de código, se o módulo está ativo e
// o código de ativação; no modo de vinculação, se o módulo está vinculado e a assinatura.
class DialogFuncao : public QDialog
{
    Q_OBJECT
public:
    explicit DialogFuncao(QWidget *parent = nullptr);
    ~DialogFuncao() override;

    void defineModoCodigo();
    void defineModoVinculacao();
    void defineAssinatura(const QString &assinatura);

    QString assinaturaInformada() const;
    QString codigoInformado() const;
    QString confirmacaoInformada() const;
    // Se o diálogo mostrou os campos do código (no modo de vinculação, só com um par guardado).
    bool pediuCodigo() const;
    // "código|confirmação" do que foi digitado, para guardar se o equipamento aceitar; vazio sem os campos.
    QString parParaGuardar() const;

private slots:
    void on_pushButton_Enviar_clicked();
    void on_radioButton_sim_clicked();
    void on_radioButton_nao_clicked();
    void on_radioButton_AtivadoSim_clicked();
    void on_radioButton_AtivadoNao_clicked();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void carregaCamposDaTela();
    bool copiaParGuardado();

    Ui::DialogFuncao *ui;
    QString codigoPadrao;
    QString codigoEmUso;
    QString confirmacaoEmUso;
};

#endif
