#ifndef JANELAEMTESTE_H
#define JANELAEMTESTE_H

#include "BibliotecaDeTeste.h"
#include "Configuracao.h"
#include "LogDeTeste.h"
#include "TelaGravada.h"
#include "TiposDeConsulta.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "ListaInWindow.h"
#include "mainWindow2.h"

// A janela principal de verdade, com os seis pares, contra o driver de teste: log gravado, ini e
// diretório atual num diretório temporário, caixas anotadas. As sondas batem só em 127.0.0.1.
class JanelaEmTeste
{
public:
    JanelaEmTeste();
    ~JanelaEmTeste();

    template <typename Widget = QWidget>
    Widget *widget(const QString &nome) const
    {
        Widget *encontrado = janela()->findChild<Widget *>(nome);
        if (!encontrado)
            qFatal("widget ausente: %s", qUtf8Printable(nome));
        return encontrado;
    }
    template <typename View>
    View *view() const
    {
        return janela()->findChild<View *>();
    }

    mainWindow2 *janela() const { return m_janela.get(); }
    ListaInWindow *lista() const { return m_lista.get(); }

    void clica(const QString &botao);
    void digita(const QString &campo, const QString &texto);
    void escolhe(const QString &lista, int indice);
    // Clica e espera a consulta terminar (a janela volta a ficar habilitada); devolve o pedido enviado.
    template <typename View>
    IC_param consulta(const QString &botao)
    {
        QSignalSpy pedidos(view<View>(), &View::executa);
        clica(botao);
        return esperaFim(pedidos);
    }
    IC_param esperaFim(QSignalSpy &pedidos);

    QString arquivo(const QString &caminhoRelativo) const;
    // Caixas mostradas desde a última chamada.
    QStringList caixasNovas();

    LogDeTeste log;
    QTemporaryDir dir;
    Configuracao configuracao;
    BibliotecaDeTeste biblioteca;
    TelaGravada tela;

private:
    QString m_diretorioAnterior;
    std::unique_ptr<mainWindow2> m_janela;
    std::unique_ptr<ListaInWindow> m_lista;
};

// Apaga o que a tela guardou nas configurações do usuário.
void limpaEstadoDaTela();

#endif
