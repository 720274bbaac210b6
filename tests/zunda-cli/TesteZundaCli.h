/*
 * Declares the Qt Test suite that runs zunda-cli as a separate process against a CadeiaEmTeste
 * chain, each run giving back an ExecucaoDoCli from roda or rodaComAmbiente. Qt Test runs the
 * private slots in the order declared here, so each test sees the chain in the state the previous
 * one left it. m_modo records the chain mode and starts as Sat.
 */
#ifndef TESTEZUNDACLI_H
#define TESTEZUNDACLI_H

#include "CadeiaEmTeste.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

struct ExecucaoDoCli;

// O zunda-cli como processo contra a cadeia inteira (biblioteca substituta, zuraduvuduz, emulador),
// como SAT e como MF-e.
class TesteZundaCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Each _data slot fills the rows that Qt Test runs through the test slot of the same name, one
    // run per row.
    void comandos_data();
    void comandos();
    void andamentoSoNumTerminal();
    void codigoDoAmbiente();
    void semBibliotecaDoDriver();
    void destinosEspeciais_data();
    void destinosEspeciais();
    void impressoraNaSaidaPadrao();
    void arquivoNumDiretorioFechado();
    void verificarUsoErradoEhUnknown_data();
    void verificarUsoErradoEhUnknown();
    void verificarComPrazoContraCadeiaMuda();
    void verificarEmPrometheus();
    void conexaoRecusadaDitaComoTal();
    void servicoForaNadaEnviado();
    void prometheusDizAFalha_data();
    void prometheusDizAFalha();
    void linhaDoCronComVerificacaoFalhando();
    void logNumPipeAchaAChave();
    void arquivoDoCodigoTrocadoDuranteALeitura();
    void usuarioSemHomeVerificaEConsulta();
    // Por último entre os que usam a cadeia: termina com o serviço parado.
    void verificarDeOkACritico();
    // Declared after verificarDeOkACritico, so it runs once the chain's last user has stopped the
    // service.
    void nenhumCodigoNoLog();

private:
    QStringList argumentosDe(const QStringList &modelo) const;
    ExecucaoDoCli roda(const QStringList &argumentos, const QByteArray &entrada = QByteArray());
    ExecucaoDoCli rodaComAmbiente(const QStringList &argumentos, const QByteArray &variavel, const QByteArray &valor);
    bool usaModo(CadeiaEmTeste::Modo modo);
    bool esperaCadeiaLivre();
    void escreve(const QString &nome, const QByteArray &conteudo, bool soDoDono = false) const;
    QString arquivo(const QString &nome) const;
    void venceCertificadoEm(int dias);

    QTemporaryDir m_dir;
    CadeiaEmTeste m_cadeia;
    CadeiaEmTeste::Modo m_modo = CadeiaEmTeste::Modo::Sat;
    QStringList m_codigos;
};

#endif
