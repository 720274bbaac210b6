#ifndef TESTECONTROLADORESNACADEIA_H
#define TESTECONTROLADORESNACADEIA_H

#include "CadeiaEmTeste.h"
#include "Configuracao.h"
#include "ControladorEmTeste.h"
#include "ControleAtivacao.h"
#include "ControleFimAFim.h"
#include "ControleFuncoes.h"
#include "ControleRede.h"
#include "ControleTrocaCod.h"
#include "ControleVinculacao.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class LogDeTeste;

// Cada controlador pedido como a sua tela pede (executa() de outra thread, passos e resultado
// recolhidos), contra a cadeia de verdade: biblioteca do driver, Zuraduvuduz e emulador. Os casos
// seguem o primeiro dia de um equipamento novo, na ordem das telas.
class TesteControladoresNaCadeia : public QObject
{
    Q_OBJECT
public:
    explicit TesteControladoresNaCadeia(LogDeTeste &log);

private slots:
    void initTestCase();
    void cleanupTestCase();

    void ativacao_data();
    void ativacao();
    void vinculacao_data();
    void vinculacao();
    void fimAFim_data();
    void fimAFim();
    void trocaCod_data();
    void trocaCod();
    void funcoes_data();
    void funcoes();
    void rede_data();
    void rede();
    void redeDoMfePorPrioridade();
    void segredosNaoVaoAoLog();

private:
    // Passos, código de retorno e mensagem da linha de dados atual.
    void confereDesfecho(const ViewDeTeste::Desfecho &desfecho);
    void confereEstadoOperacional(const ViewDeTeste::Desfecho &desfecho);
    void confereLogExtraido(const ViewDeTeste::Desfecho &desfecho);
    QString arquivo(const QString &nome) const;
    QString ini(const QString &secao, const QString &chave) const;

    LogDeTeste &m_log;
    QTemporaryDir m_dir;
    Configuracao m_configuracao;
    QString m_diretorioAnterior;
    std::unique_ptr<CadeiaEmTeste> m_cadeia;
    QString m_chaveDaVenda;

    ControladorEmTeste<ControleAtivacao> m_ativacao;
    ControladorEmTeste<ControleVinculacao> m_vinculacao;
    ControladorEmTeste<ControleFimAFim> m_fimAFim;
    ControladorEmTeste<ControleTrocaCod> m_trocaCod;
    ControladorEmTeste<ControleFuncoes> m_funcoes;
    ControladorEmTeste<ControleRede> m_rede;
};

#endif
