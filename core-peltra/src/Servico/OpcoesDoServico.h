#ifndef OPCOESDOSERVICO_H
#define OPCOESDOSERVICO_H

#include <QString>
#include <QStringList>

// Linha de comando do serviço. Sem opções, valem as portas de fábrica e a busca do equipamento.
struct OpcoesDoServico
{
    quint16 portaTcp = 9012;
    quint16 portaStatus = 9100;
    QString portaSerial;     // vazia: procura o equipamento pela identidade USB
    QString diretorio;       // vazio: $LOGS_DIRECTORY ou o diretório do executável
    bool mostraAjuda = false;

    // Falso com `erro` preenchido quando uma opção ou valor não serve.
    bool interpreta(const QStringList &argumentos, QString *erro);
    static QString ajuda();
};

#endif
