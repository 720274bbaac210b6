#ifndef ARQUIVODESAIDA_H
#define ARQUIVODESAIDA_H

#include <QString>

// Arquivos de texto que as funções do equipamento deixam no diretório atual do processo.
class ArquivoDeSaida
{
public:
    // Grava (truncando) com a codificação padrão do fluxo de texto; na falha, erro recebe o texto do sistema.
    static bool grava(const QString &nome, const QString &texto, QString *erro = nullptr);
};

#endif
