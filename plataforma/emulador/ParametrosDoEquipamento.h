#ifndef PARAMETROSDOEQUIPAMENTO_H
#define PARAMETROSDOEQUIPAMENTO_H

#include <QDateTime>
#include <QString>

#include <functional>

// Como um equipamento emulado começa: família, onde guarda o estado e as configurações.
struct ParametrosDoEquipamento
{
    bool mfe = false;
    QString arquivoDeEstado;            // vazio: o estado vive só na memória
    QString codigoDeEmergencia;         // vazio: a troca pelo código de emergência é sempre recusada
    QString numeroDeSerie = QStringLiteral("900000001");  // vale para um equipamento novo
    std::function<QDateTime()> relogio; // nulo: a hora do sistema
    int pausaMaximaNaMensagemMs = 3000; // silêncio no meio de uma mensagem que a descarta
};

#endif
