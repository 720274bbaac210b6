#ifndef MAINWINDOW2_H
#define MAINWINDOW2_H

#include "NtpTest.h"
#include "SefazServerTest.h"

#include <QDateTime>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace Ui {
class mainWindow2;
}

class IControl;
class IView;
class ViewAtivacao;
class ViewFimAFim;
class ViewFuncoes;
class ViewRede;
class ViewTrocaCod;
class ViewVinculacao;

// A janela do programa: cinco páginas atrás de cinco botões, as duas sondas de alcance e os
// seis pares tela/controlador que fazem o trabalho.
class mainWindow2 : public QWidget
{
    Q_OBJECT
public:
    static const QString versao;

    mainWindow2();
    ~mainWindow2() override;

    // Mostra a página e deixa marcado só o botão dela.
    void selecionaAba(int indice);

private slots:
    void on_toolButton_Ativacao_clicked();
    void on_toolButton_Vinculacao_clicked();
    void on_toolButton_TrocarCod_clicked();
    void on_toolButton_Funcao_clicked();
    void on_toolButton_Rede_clicked();
    void slot_inicializaEstilos();
    void on_verifyPort();
    void on_timeOutNtp();
    void on_timeOutSefaz();
    void on_LabelConection(QDateTime refTime, QDateTime origTime);
    void on_sefazSever(QString result);

private:
    void criaPares();

    NtpTest m_ntpTest;
    SefazServerTest m_sefazTest;
    Ui::mainWindow2 *ui;
    QTimer verifyPortTimer;
    QTimer ntpTimeoutTimer;
    QTimer sefazTimeoutTimer;
    ViewAtivacao *m_viewAtivacao = nullptr;
    ViewVinculacao *m_viewVinculacao = nullptr;
    ViewFimAFim *m_viewFimAFim = nullptr;
    ViewTrocaCod *m_viewTrocaCod = nullptr;
    ViewFuncoes *m_viewFuncoes = nullptr;
    ViewRede *m_viewRede = nullptr;
    QVector<IControl *> m_controles;
};

// A janela principal do processo, criada pela entrada; as consultas a desabilitam enquanto correm.
extern mainWindow2 *janelaPrincipal;

#endif
