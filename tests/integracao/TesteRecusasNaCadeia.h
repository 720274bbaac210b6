#ifndef TESTERECUSASNACADEIA_H
#define TESTERECUSASNACADEIA_H

#include "CadeiaEmTeste.h"

#include <QObject>

#include <memory>

// As recusas do emulador pela cadeia inteira, com a mesma tabela de documentos quebrados da
// conferência local: cada regra dá a rejeição esperada (06010 ou 07007), a mensagem da tabela de
// rejeições, e o log do equipamento nomeia o elemento. A venda e o cancelamento válidos passam.
class TesteRecusasNaCadeia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recusaPorRegra_data();
    void recusaPorRegra();
    void vendaECancelamentoValidos();

private:
    std::unique_ptr<CadeiaEmTeste> m_cadeia;
    int m_sessao = 500;
};

#endif
