#ifndef LISTAINWINDOW_H
#define LISTAINWINDOW_H

#include <QStringList>
#include <QWidget>

namespace Ui {
class ListaInWindow;
}

// A janela de tabela do programa: mostra tabelas e listas de resultados e grava o conteúdo em texto.
class ListaInWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ListaInWindow(QWidget *parent = nullptr);
    ~ListaInWindow() override;

    void limpa(int colunas);
    void adicionaLinha(const QStringList &celulas);
    void adicionaTexto(const QString &texto);
    void defineCabecalho(const QString &texto, int coluna);
    void ajustaTamanho();

private slots:
    void on_pushButton_Salvar_clicked();
    void on_pushButton_Fechar_clicked();

private:
    int novaLinha();
    QString nomeProposto() const;
    QString textoDaTabela() const;

    Ui::ListaInWindow *ui;
    QString m_ultimoDiretorio;
};

// A janela de resultados do processo, criada escondida pela entrada.
extern ListaInWindow *listaDeResultados;

#endif
