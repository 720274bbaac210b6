#ifndef COMANDOEXTRATO_H
#define COMANDOEXTRATO_H

#include <QStringList>

class QTextStream;

// O extrato pela linha de comando: lê o XML de um CF-e emitido e grava o PDF e/ou os comandos da
// impressora térmica (num arquivo ou direto no dispositivo). Devolve o código de saída do
// programa; as mensagens vão para os fluxos dados. Precisa de uma QGuiApplication (fontes do PDF).
class ComandoExtrato
{
public:
    enum Saida { Sucesso = 0, Falha = 1, UsoErrado = 2 };

    // Os argumentos sem o nome do programa.
    static int executa(const QStringList &argumentos, QTextStream &saida, QTextStream &erros);
    static QString ajuda();

private:
    static int gera(const QStringList &argumentos, QTextStream &saida, QTextStream &erros);
};

#endif
