#ifndef TABELADALISTA_H
#define TABELADALISTA_H

#include <QTableWidget>
#include <QTimer>

// A tabela da janela de resultados. Ajusta a altura das linhas ao conteúdo com as mesmas alturas
// do resizeRowsToContents do Qt, mas em fatias: a primeira de imediato e as demais pelo laço de
// eventos. Medir o texto de cada célula leva segundos num log de cem mil linhas; assim a lista
// aparece logo e a janela continua respondendo enquanto o resto é ajustado.
class TabelaDaLista : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int linhasPorFatia = 1000;

    explicit TabelaDaLista(QWidget *parent = nullptr);
    ~TabelaDaLista() override;

    void ajustaLinhasAoConteudo();
    bool ajustandoLinhas() const;

private:
    void ajustaProximaFatia();
    void interrompeAjuste();
    int alturaDoConteudo(int linha) const;

    QTimer m_proximaFatia;
    int m_proximaLinha = 0;
};

#endif
