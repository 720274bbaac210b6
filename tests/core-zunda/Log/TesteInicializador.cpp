#include "TesteInicializador.h"

#include "Configuracao.h"
#include "Inicializador.h"
#include "LogDebug.h"
#include "RegistroDeComponentes.h"

#include <QFile>
#include <QtTest>

namespace {

QString arquivoDoDia(const QString &diretorio, int diasAtras)
{
    return diretorio + QStringLiteral("/ZUNDA-") + QDate::currentDate().addDays(-diasAtras).toString("yyyyMMdd") + ".log";
}

QString textoDoLog(const QString &diretorio)
{
    QFile arquivo(arquivoDoDia(diretorio, 0));
    arquivo.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace

// O ini e os logs antigos existem antes do primeiro acesso, como numa máquina em uso.
void TesteInicializador::initTestCase()
{
    QFile ini(m_dir.filePath("ZUNDA.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write("[LOG]\nDiasGuardados=3\n");
    ini.close();
    for (int atras : {1, 5})
        QVERIFY(QFile(arquivoDoDia(m_dir.path(), atras)).open(QIODevice::WriteOnly));
    Inicializador::definePerfil(PerfilDeExecucao::zunda(m_dir.path()));
}

void TesteInicializador::criaUmLoggerEUmIni()
{
    Inicializador &primeiro = Inicializador::instancia();
    QCOMPARE(&Inicializador::instancia(), &primeiro);
    QCOMPARE(registroDeComponentes, primeiro.registro());
    QCOMPARE(registroDeComponentes->obtemLog(), static_cast<ILogDebug *>(primeiro.log()));
    QCOMPARE(registroDeComponentes->obtemConfiguracao(), static_cast<IConfiguracao *>(primeiro.configuracao()));
    QCOMPARE(primeiro.configuracao()->caminho(), m_dir.filePath("ZUNDA.ini"));

    // O aviso do ini chega ao arquivo pela captura do logger do registro.
    const QString log = textoDoLog(m_dir.path());
    QCOMPARE(log.count("[Configuracao] buscando ini em " + m_dir.filePath("ZUNDA.ini")), 1);
    QVERIFY(log.startsWith("1 "));
}

// Os dias de log que o ini pede valem já na partida: o arquivo mais velho que isso some.
void TesteInicializador::diasDeLogDoIni()
{
    Inicializador::instancia();
    QVERIFY(QFile::exists(arquivoDoDia(m_dir.path(), 1)));
    QVERIFY(!QFile::exists(arquivoDoDia(m_dir.path(), 5)));
}

#include "TesteInicializador.moc"
