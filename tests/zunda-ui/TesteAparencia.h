#ifndef TESTEAPARENCIA_H
#define TESTEAPARENCIA_H

#include <QObject>

// Cada página e cada diálogo na largura fixa de 510: nada cortado, espremido ou sobreposto.
// Com ZUNDA_CAPTURAS apontando um diretório, grava ali a imagem de cada caso.
class TesteAparencia : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void paginas_data();
    void paginas();
    void dialogosDoQtEmPortugues();
    void dialogos();
    void exemplosNaCorDeExemplo();
    void abaSobOMouseNaoPareceEscolhida();
    void listasMostramOTextoInteiro();
    void listaDeResultadosCabeNaTela();
    void janelaGrandeSobreJanelaPequenaCabeNaTela();
};

#endif
