#ifndef TESTEEXTRATONACADEIA_H
#define TESTEEXTRATONACADEIA_H

#include "CadeiaEmTeste.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// O extrato dos CF-e que o próprio emulador emite, pela cadeia inteira: a venda e o seu
// cancelamento viram PDF e comandos de impressora térmica, e os códigos lidos de volta trazem
// o que as respostas do equipamento dizem.
class TesteExtratoNaCadeia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void vendaECancelamentoDoEmulador();

private:
    std::unique_ptr<CadeiaEmTeste> m_cadeia;
    QTemporaryDir m_dir;
};

#endif
