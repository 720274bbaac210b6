#ifndef JANELASDOZUNDA_H
#define JANELASDOZUNDA_H

#include <QString>

#include <memory>

class ListaInWindow;
class mainWindow2;

// A janela principal e a lista de resultados como o programa as cria (os ponteiros globais
// apontam para elas), mostradas, com o diretório atual no dado. Ao fechar, a consulta em curso
// termina antes: o controlador ainda escreveria no log e no ini. As sondas precisam estar
// apontadas para 127.0.0.1.
class JanelasDoZunda
{
public:
    explicit JanelasDoZunda(const QString &diretorioAtual);
    ~JanelasDoZunda();
    JanelasDoZunda(const JanelasDoZunda &) = delete;
    JanelasDoZunda &operator=(const JanelasDoZunda &) = delete;

    mainWindow2 *janela() const { return m_janela.get(); }
    ListaInWindow *lista() const { return m_lista.get(); }
    bool exposta() const { return m_exposta; }

private:
    QString m_diretorioAnterior;
    std::unique_ptr<mainWindow2> m_janela;
    std::unique_ptr<ListaInWindow> m_lista;
    bool m_exposta = false;
};

#endif
