#ifndef TESTETABELADALISTA_H
#define TESTETABELADALISTA_H

#include <QObject>

// A lista de resultados ajusta as linhas em fatias: as alturas têm de sair iguais às do
// resizeRowsToContents do Qt, com a tabela visível, mais larga que a janela e limpa no meio.
class TesteTabelaDaLista : public QObject
{
    Q_OBJECT
private slots:
    void alturasIguaisAsDoQtDepoisDeTodasAsFatias();
    void limparNoMeioEncerraOAjuste();
};

#endif
