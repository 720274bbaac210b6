#ifndef JANELAEMTESTE_H
#define JANELAEMTESTE_H

#include "BibliotecaDeTeste.h"
#include "Configuracao.h"
#include "JanelasDoZunda.h"
#include "LogDeTeste.h"
#include "TelaGravada.h"
#include "TiposDeConsulta.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QDialog;

#include "ListaInWindow.h"
#include "mainWindow2.h"

// A janela principal de verdade, com os seis pares, contra o driver de teste: log gravado, ini e
// diretório atual num diretório temporário, caixas anotadas. As sondas batem só em 127.0.0.1.
class JanelaEmTeste
{
public:
    // O preparo escreve no ini antes de a janela existir (as telas o leem na construção).
    explicit JanelaEmTeste(const std::function<void(Configuracao &)> &preparaIni = {});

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

    mainWindow2 *janela() const { return m_janelas->janela(); }
    ListaInWindow *lista() const { return m_janelas->lista(); }

    void clica(const QString &botao);
    void digita(const QString &campo, const QString &texto);
    // O mesmo código e confirmação na página de ativação, de onde as outras páginas os tiram.
    void digitaCodigoDaAtivacao(const QString &codigo);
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
    std::unique_ptr<JanelasDoZunda> m_janelas;
};

// Apaga o que a tela guardou nas configurações do usuário.
void limpaEstadoDaTela();

// Quando um diálogo modal do tipo aparecer (dentro do exec() de quem o abriu), roda a ação sobre ele.
// Desiste depois de 10 s sem diálogo.
void quandoAparecer(const QMetaObject &tipo, const std::function<void(QDialog *)> &acao);

template <typename Dialogo>
void quandoAparecer(const std::function<void(Dialogo *)> &acao)
{
    quandoAparecer(Dialogo::staticMetaObject, [acao](QDialog *dialogo) { acao(static_cast<Dialogo *>(dialogo)); });
}

// Clica um botão de um diálogo (ou de qualquer janela) pelo nome.
void clicaEm(QWidget *janela, const QString &botao);

#endif
