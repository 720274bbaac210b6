#ifndef OPCOESDOEMULADOR_H
#define OPCOESDOEMULADOR_H

#include <QString>
#include <QStringList>

// Linha de comando do emulador-sat.
struct OpcoesDoEmulador
{
    bool mfe = false;
    QString arquivoDeEstado;    // vazio: o estado vive só na memória
    QString link;               // vazio: sem link simbólico para a porta
    QString portaSerial;        // vazio: abre um pseudo-terminal
    QString configuracao;       // vazio: armazenamento de configurações do usuário
    bool mostraAjuda = false;

    // Falso com `erro` preenchido quando uma opção ou valor não serve.
    bool interpreta(const QStringList &argumentos, QString *erro);
    static QString ajuda();
};

#endif
