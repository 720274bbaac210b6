#ifndef ITELADAINTERFACE_H
#define ITELADAINTERFACE_H

#include "ITelaDeConsulta.h"

class QWidget;

// Tudo o que as janelas pedem ao usuário por caixas e diálogos do sistema, num só lugar:
// a interface instala a versão com widgets; os testes, uma que anota e responde sem bloquear.
class ITelaDaInterface : public ITelaDeConsulta
{
public:
    // A tela do processo; instalar aqui instala também a das consultas.
    static void instala(ITelaDaInterface *tela);
    static ITelaDaInterface *instalada();

    enum Resposta { RespostaSim, RespostaCancela, RespostaInesperada };

    // Caixa de aviso com Sim e Cancelar, Cancelar como padrão.
    virtual Resposta perguntaSimOuCancela(const QString &texto) = 0;
    // Caixa modal sem ícone nem título, com o botão OK.
    virtual void mostraCaixaSimples(const QString &texto) = 0;
    // Caixa de informação que fica acima das outras janelas.
    virtual void mostraCaixaAcimaDeTodas(const QString &titulo, const QString &texto) = 0;
    // Vazio quando o usuário desiste. Começa na pasta dada (vazia: a do processo).
    virtual QString escolheArquivoParaAbrir(QWidget *mae, const QString &filtro, const QString &pasta) = 0;
    virtual QString escolheArquivoParaSalvar(QWidget *mae, const QString &titulo, const QString &proposta,
                                             const QString &filtro) = 0;
    // Falso quando não há programa que abra o arquivo.
    virtual bool abreNoNavegador(const QString &caminho) = 0;
};

#endif
