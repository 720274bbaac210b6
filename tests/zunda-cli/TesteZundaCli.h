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
    void comandos_data();
    void comandos();
    void andamentoSoNumTerminal();
    void codigoDoAmbiente();
    void semBibliotecaDoDriver();
    void destinosEspeciais_data();
    void destinosEspeciais();
    void impressoraNaSaidaPadrao();
    void arquivoNumDiretorioFechado();
    // Para o serviço no fim: depois dele, só o que não usa o equipamento.
    void verificarDeOkACritico();
    void nenhumCodigoNoLog();

private:
    QStringList argumentosDe(const QStringList &modelo) const;
    ExecucaoDoCli roda(const QStringList &argumentos, const QByteArray &entrada = QByteArray());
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
