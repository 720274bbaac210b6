#ifndef TELAGRAVADA_H
#define TELAGRAVADA_H

#include "TelaDeWidgets.h"

#include <QStringList>

// A tela dos testes: janela e cursor de verdade; caixas e diálogos do sistema anotados, sem bloquear,
// com as respostas que o teste escolhe.
class TelaGravada : public TelaDeWidgets
{
public:
    TelaGravada();
    ~TelaGravada() override;

    void mostraCaixa(TipoDeCaixa tipo, const QString &titulo, const QString &texto) override;
    Resposta perguntaSimOuCancela(const QString &texto) override;
    void mostraCaixaSimples(const QString &texto) override;
    void mostraCaixaAcimaDeTodas(const QString &titulo, const QString &texto) override;
    QString escolheArquivoParaAbrir(QWidget *mae, const QString &filtro, const QString &pasta) override;
    QString escolheArquivoParaSalvar(QWidget *mae, const QString &titulo, const QString &proposta,
                                     const QString &filtro) override;
    bool abreNoNavegador(const QString &caminho) override;

    // Cada caixa como "tipo|título|texto", tipo "aviso", "crítica", "informação", "simples" ou "no topo".
    QStringList caixas;
    QString arquivoParaAbrir;
    // A pasta em que o último diálogo de abrir começou.
    QString pastaDoArquivoParaAbrir;
    QString arquivoParaSalvar;
    QString propostaDeArquivo;
    QString abertoNoNavegador;
    bool navegadorAbre = true;
    Resposta respostaDaPergunta = RespostaCancela;
};

#endif
