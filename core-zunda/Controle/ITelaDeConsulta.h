#ifndef ITELADECONSULTA_H
#define ITELADECONSULTA_H

#include <QString>

// O que uma consulta faz na tela: a janela principal, o cursor e as caixas de mensagem.
// A interface gráfica instala a sua; sem nenhuma instalada, a consulta não mexe na tela.
class ITelaDeConsulta
{
public:
    enum TipoDeCaixa { CaixaDeAviso, CaixaCritica, CaixaDeInformacao };

    virtual ~ITelaDeConsulta() = default;

    virtual void habilitaJanelaPrincipal(bool habilitada) = 0;
    virtual void mostraCursorDeEspera() = 0;
    virtual void mostraCursorNormal() = 0;
    // Caixa modal, sem janela mãe, com o botão OK.
    virtual void mostraCaixa(TipoDeCaixa tipo, const QString &titulo, const QString &texto) = 0;
};

#endif
