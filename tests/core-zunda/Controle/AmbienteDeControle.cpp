/*
 * Sets up and tears down the shared fixture for controller tests. The constructor registers the
 * configuration with the recorded log, clears the test driver's tables, makes the temporary
 * directory current and clears the user settings. The destructor restores the previous directory.
 * ini and arquivo read back what the code under test wrote. marcaSessoes and sessoesGastas count
 * the session numbers a request consumed.
 */
#include "AmbienteDeControle.h"

#include "ContextoSefaz.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

AmbienteDeControle::AmbienteDeControle()
    : configuracao(PerfilDeExecucao::zunda(dir.path()))
    , m_diretorioAnterior(QDir::currentPath())
{
    log.registro().registraConfiguracao(&configuracao);
    biblioteca.limpa();
    QDir::setCurrent(dir.path());
    // O código guardado vai também às configurações do usuário, que duram entre os ambientes.
    QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).clear();
}

AmbienteDeControle::~AmbienteDeControle()
{
    // Restores the directory saved in the constructor, so later code doesn't keep running inside
    // the temporary directory that QTemporaryDir removes.
    QDir::setCurrent(m_diretorioAnterior);
}

QString AmbienteDeControle::ini(const QString &secao, const QString &chave)
{
    return QSettings(configuracao.caminho(), QSettings::IniFormat).value(secao + '/' + chave).toString();
}

QString AmbienteDeControle::arquivo(const QString &nome) const
{
    QFile arquivo(dir.filePath(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("(ausente)");
    return QString::fromUtf8(arquivo.readAll());
}

void AmbienteDeControle::marcaSessoes()
{
    m_marcaDeSessao = ContextoSefaz::instancia().proximaSessao();
}

int AmbienteDeControle::sessoesGastas() const
{
    // This call also takes a number. For example, with a mark of 5 and a request that used no
    // session, this call returns 6 and the result is 0.
    return ContextoSefaz::instancia().proximaSessao() - m_marcaDeSessao - 1;
}

void AmbienteDeControle::confereFalhaAntesDoDriver(const std::function<ViewDeTeste::Desfecho()> &consulta,
                                                   const QVector<int> &passos)
{
    marcaSessoes();
    const ViewDeTeste::Desfecho desfecho = consulta();
    QCOMPARE(desfecho.passos, passos);
    QCOMPARE(desfecho.resultado(), QString("falha"));
    QVERIFY(!desfecho.resultados.contains("valoresRetornados"));
    // No session spent and no driver call show that the request was rejected before it reached the
    // driver.
    QCOMPARE(sessoesGastas(), 0);
    QVERIFY(biblioteca.chamadas().isEmpty());
}
