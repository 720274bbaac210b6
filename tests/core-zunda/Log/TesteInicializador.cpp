#include "TesteInicializador.h"

#include "Configuracao.h"
#include "EventLoopThread.h"
#include "IdDeThread.h"
#include "Inicializador.h"
#include "LogDebug.h"
#include "RegistroDeComponentes.h"

#include <QFile>
#include <QtTest>

#include <atomic>

namespace {

QString textoDoLog(const QString &diretorio)
{
    QFile arquivo(diretorio + QStringLiteral("/ZUNDA-") + QDate::currentDate().toString("yyyyMMdd") + ".log");
    arquivo.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(arquivo.readAll());
}

class Receptor : public QObject
{
    Q_OBJECT
public:
    std::atomic<std::int64_t> tid{0};
public slots:
    void recebe() { tid = idDaThreadAtual(); }
};

class Emissor : public QObject
{
    Q_OBJECT
signals:
    void envia();
};

} // namespace

void TesteInicializador::initTestCase()
{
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

void TesteInicializador::componenteRecebeSinalNaSuaThread()
{
    Inicializador::instancia();
    Receptor receptor;
    Emissor emissor;
    connect(&emissor, &Emissor::envia, &receptor, &Receptor::recebe);
    auto *thread = new EventLoopThread(nullptr, QStringLiteral("thread-de-teste"));
    receptor.moveToThread(thread);
    thread->start();

    emit emissor.envia();
    QTRY_VERIFY(receptor.tid != 0);
    QVERIFY(receptor.tid != idDaThreadAtual());
    QTRY_VERIFY(textoDoLog(m_dir.path())
                    .contains(QStringLiteral("DEBG [EventLoopThread] iniciando thread para thread-de-teste (TID=%1)")
                                  .arg(receptor.tid.load())));

    thread->quit();
    thread->wait();
    delete thread;
}

#include "TesteInicializador.moc"
