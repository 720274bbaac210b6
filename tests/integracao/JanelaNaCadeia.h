#ifndef JANELANACADEIA_H
#define JANELANACADEIA_H

#include "Configuracao.h"
#include "JanelasDoZunda.h"
#include "TelaGravada.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

class ListaInWindow;
class LogDeTeste;
class mainWindow2;

// A janela principal e a lista de resultados de verdade, com o driver que o processo achar (o da
// cadeia): ini e diretório atual num diretório temporário, caixas e diálogos de arquivo anotados.
class JanelaNaCadeia
{
public:
    explicit JanelaNaCadeia(LogDeTeste &log);
    JanelaNaCadeia(const JanelaNaCadeia &) = delete;
    JanelaNaCadeia &operator=(const JanelaNaCadeia &) = delete;

    template <typename Widget = QWidget>
    Widget *widget(const QString &nome) const
    {
        return janela()->findChild<Widget *>(nome);
    }
    QWidget *janela() const;
    ListaInWindow *lista() const { return m_janelas->lista(); }

    void clica(const QString &botao);
    void digita(const QString &campoDeLinha, const QString &texto);
    // Clica e espera a resposta: verdadeiro quando um pedido saiu e a janela voltou a ficar habilitada.
    template <typename View>
    bool consulta(const QString &botao)
    {
        QSignalSpy pedidos(janela()->findChild<View *>(), &View::executa);
        clica(botao);
        return esperaFim(pedidos);
    }
    bool esperaFim(const QSignalSpy &pedidos);

    QString arquivo(const QString &caminhoRelativo) const;
    // Caixas mostradas desde a última chamada, como "tipo|título|texto".
    QStringList caixasNovas();
    // Cabeçalho (linha -1) ou linha da tabela da lista de resultados.
    QStringList linhaDaLista(int linha) const;
    int linhasDaLista() const;

    QTemporaryDir dir;
    Configuracao configuracao;
    TelaGravada tela;

private:
    std::unique_ptr<JanelasDoZunda> m_janelas;
};

#endif
