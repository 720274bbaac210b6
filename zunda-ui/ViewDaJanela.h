#ifndef VIEWDAJANELA_H
#define VIEWDAJANELA_H

#include "IView.h"

namespace Ui {
class mainWindow2;
}

// Uma tela que trabalha sobre a sua página do formulário da janela principal.
class ViewDaJanela : public IView
{
    Q_OBJECT
public:
    ViewDaJanela(const QString &nome, Ui::mainWindow2 *form, IControl *controle);

public slots:
    void reportaAndamento(PASSOS_EXECUCAO passo) override;

protected:
    // "codigo" e "confCod" vêm da página de ativação, preenchida desde a partida.
    void insereCodigosDaAtivacao(IC_param &pedido) const;
    // O par de códigos digitado num diálogo fica à espera da resposta: só um código que o equipamento
    // aceitou é guardado, para o próximo diálogo já vir com ele.
    void guardaCodigoSeAceito(const QString &par);
    void confirmaCodigo(const IC_param &resultados);
    // Uma ligação que falta encerra o processo com "[tela] Falha conectando a <descricao>".
    void exigeConexaoDe(bool conectou, const QString &descricao) const;

    Ui::mainWindow2 *m_form;

private:
    QString m_parAConfirmar;
};

#endif
