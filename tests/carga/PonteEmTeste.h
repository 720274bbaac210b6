#ifndef PONTEEMTESTE_H
#define PONTEEMTESTE_H

#include "EquipamentoNoTerminal.h"
#include "ReceptorQueNaoLe.h"
#include "ServicoEmTeste.h"

#include <QFile>
#include <QtTest>

// Equipamento de teste, receptor de status e o serviço entre eles e a biblioteca do driver.
struct PonteEmTeste
{
    explicit PonteEmTeste(const QString &portaSerial = QString())
        : servico(portaSerial.isEmpty() ? equipamento.porta() : portaSerial, receptor.serverPort())
    {
    }

    // Antes de iniciar o serviço.
    void escreveIni(const QByteArray &conteudo)
    {
        QFile ini(servico.diretorio() + QStringLiteral("/peltra.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(conteudo);
    }

    EquipamentoNoTerminal equipamento;
    ReceptorQueNaoLe receptor;
    ServicoEmTeste servico;
};

#endif
