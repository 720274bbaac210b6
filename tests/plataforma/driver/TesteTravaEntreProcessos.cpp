#include "TesteTravaEntreProcessos.h"

#include "PonteFalsa.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folgado para um processo novo com sanitizers numa máquina ocupada: a trava que prende a chamada
// a prende até o limite, e ela volta vazia.
constexpr int tempoLimiteMs = 10000;
// Além do tempo limite: a chamada que passar disso ficou presa.
constexpr int folgaMs = 20000;

// Planta algo no caminho da trava; `nome` é o nome do arquivo, o mesmo em qualquer diretório.
using Planta = void (*)(const QString &nome, QTemporaryDir &outro);

uid_t uidDeNobody()
{
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : uid_t(-1);
}

QString noDiretorioDeExecucao(const QString &nome)
{
    return QDir(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"))).filePath(nome);
}

void fifoEm(const QString &caminho)
{
    QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0666), 0);
}

void fifoNoAntigo(const QString &nome, QTemporaryDir &)
{
    fifoEm(QStringLiteral("/tmp/") + nome);
}

void fifoNoNovo(const QString &nome, QTemporaryDir &)
{
    fifoEm(noDiretorioDeExecucao(nome));
}

void linkParaFifo(const QString &nome, QTemporaryDir &outro)
{
    fifoEm(outro.filePath(QStringLiteral("fifo")));
    QVERIFY(QFile::link(outro.filePath(QStringLiteral("fifo")), noDiretorioDeExecucao(nome)));
}

// O bilhete de um processo que morreu esperando a vez fica na fila, destravado, e é o mais antigo.
void bilheteDeProcessoMorto(const QString &nome, QTemporaryDir &)
{
    QFile bilhete(noDiretorioDeExecucao(nome + QStringLiteral(".fila.00000000000000000001.0000000001")));
    QVERIFY(bilhete.open(QIODevice::WriteOnly));
}

// Um FIFO no lugar de um bilhete: ler a fila não prende ninguém.
void fifoNaFila(const QString &nome, QTemporaryDir &)
{
    fifoEm(noDiretorioDeExecucao(nome + QStringLiteral(".fila.00000000000000000001.0000000002")));
}

void arquivoDeOutroUsuario(const QString &nome, QTemporaryDir &)
{
    QFile arquivo(noDiretorioDeExecucao(nome));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    QCOMPARE(::fchown(arquivo.handle(), uidDeNobody(), gid_t(-1)), 0);
}

// Num diretório de execução que outros podem escrever, nada do que houver merece confiança.
void diretorioAberto(const QString &nome, QTemporaryDir &outro)
{
    QCOMPARE(::chmod(QFile::encodeName(outro.path()).constData(), 0777), 0);
    fifoEm(outro.filePath(nome));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(outro.path()));
}

void diretorioDeOutroUsuario(const QString &nome, QTemporaryDir &outro)
{
    fifoEm(outro.filePath(nome));
    QCOMPARE(::chown(QFile::encodeName(outro.path()).constData(), uidDeNobody(), gid_t(-1)), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(outro.path()));
}

void semDiretorioDeExecucao(const QString &, QTemporaryDir &)
{
    qunsetenv("XDG_RUNTIME_DIR");
}

// Verdadeiro quando outro processo segura a trava do arquivo.
bool seguradoPorOutro(const QString &caminho)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descritor < 0)
        return false;
    const bool segurado = ::flock(descritor, LOCK_EX | LOCK_NB) != 0;
    ::close(descritor);
    return segurado;
}

QStringList comoNobody(const QStringList &comando)
{
    return QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                       QStringLiteral("--clear-groups"), QStringLiteral("--")}
           + comando;
}

} // namespace

TesteTravaEntreProcessos::TesteTravaEntreProcessos() = default;
TesteTravaEntreProcessos::~TesteTravaEntreProcessos() = default;

void TesteTravaEntreProcessos::initTestCase()
{
    m_ponte = std::make_unique<PonteFalsa>();
    QVERIFY(m_ponte->porta() != 0);
    m_execucao = qgetenv("XDG_RUNTIME_DIR");
}

void TesteTravaEntreProcessos::cleanup()
{
    const QDir execucao(QFile::decodeName(m_execucao));
    for (const QString &bilhete : execucao.entryList({nomeDoArquivo() + QStringLiteral(".fila.*")}, QDir::System | QDir::Files))
        QFile::remove(execucao.filePath(bilhete));
    QFile::remove(caminhoAntigo());
    QFile::remove(caminhoNovo());
    QFile::remove(QStringLiteral("/tmp/dllsat-%1/%2").arg(::geteuid()).arg(nomeDoArquivo()));
    qputenv("XDG_RUNTIME_DIR", m_execucao);
}

QString TesteTravaEntreProcessos::nomeDoArquivo() const
{
    return QStringLiteral("dllsat-127.0.0.1-%1.lock").arg(m_ponte->porta());
}

QString TesteTravaEntreProcessos::caminhoAntigo() const
{
    return QStringLiteral("/tmp/") + nomeDoArquivo();
}

QString TesteTravaEntreProcessos::caminhoNovo() const
{
    return QDir(QFile::decodeName(m_execucao)).filePath(nomeDoArquivo());
}

// Uma consulta feita por outro processo, que carrega a biblioteca; vazio se ela não voltar a tempo.
QByteArray TesteTravaEntreProcessos::chamaEmOutroProcesso(int sessao)
{
    QProcess chamador;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("SAT_BRIDGE"), QStringLiteral("127.0.0.1:%1").arg(m_ponte->porta()));
    ambiente.insert(QStringLiteral("SAT_TIMEOUT_MS"), QString::number(tempoLimiteMs));
    chamador.setProcessEnvironment(ambiente);
    chamador.start(QStringLiteral(CHAMADOR_DO_DRIVER), {QStringLiteral(BIBLIOTECA_DO_DRIVER), QString::number(sessao)});
    if (!chamador.waitForFinished(tempoLimiteMs + folgaMs)) {
        chamador.kill();
        chamador.waitForFinished();
        return QByteArrayLiteral("presa além do tempo limite");
    }
    return chamador.readAllStandardOutput();
}

void TesteTravaEntreProcessos::nadaNoCaminhoPrendeAChamada_data()
{
    QTest::addColumn<quintptr>("planta");
    QTest::addColumn<bool>("soComoRoot");
    QTest::newRow("FIFO no caminho antigo, em /tmp") << quintptr(&fifoNoAntigo) << false;
    QTest::newRow("FIFO no caminho novo") << quintptr(&fifoNoNovo) << false;
    QTest::newRow("link para uma FIFO no caminho novo") << quintptr(&linkParaFifo) << false;
    QTest::newRow("arquivo de outro usuário no caminho novo") << quintptr(&arquivoDeOutroUsuario) << true;
    QTest::newRow("diretório de execução aberto a todos, com uma FIFO") << quintptr(&diretorioAberto) << false;
    QTest::newRow("diretório de execução de outro usuário") << quintptr(&diretorioDeOutroUsuario) << true;
    QTest::newRow("sem diretório de execução") << quintptr(&semDiretorioDeExecucao) << false;
    QTest::newRow("bilhete de um processo morto na fila") << quintptr(&bilheteDeProcessoMorto) << false;
    QTest::newRow("FIFO na fila") << quintptr(&fifoNaFila) << false;
}

// O que estiver plantado, a chamada é atendida, com a trava ou sem ela, e nunca passa do prazo.
void TesteTravaEntreProcessos::nadaNoCaminhoPrendeAChamada()
{
    QFETCH(quintptr, planta);
    QFETCH(bool, soComoRoot);
    if (soComoRoot && ::geteuid() != 0)
        QSKIP("só root planta um arquivo ou diretório de outro usuário");
    QTemporaryDir outro;
    reinterpret_cast<Planta>(planta)(nomeDoArquivo(), outro);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(chamaEmOutroProcesso(71), QByteArray("71|ConsultarSAT|71"));
}

// Outro usuário nem alcança a trava deste; e a que ele segura no caminho que todos podiam criar
// não atrasa as chamadas deste usuário.
void TesteTravaEntreProcessos::outroUsuarioNaoSeguraAVez()
{
    if (::geteuid() != 0)
        QSKIP("precisa rodar como root para fazer um processo como nobody (setpriv); sem isso não há outro usuário");
    QCOMPARE(chamaEmOutroProcesso(72), QByteArray("72|ConsultarSAT|72"));
    QVERIFY(QFile::exists(caminhoNovo()));

    QProcess tentativa;
    tentativa.start(QStringLiteral("setpriv"), comoNobody({QStringLiteral("flock"), QStringLiteral("-n"), caminhoNovo(),
                                                             QStringLiteral("true")}));
    QVERIFY(tentativa.waitForFinished(folgaMs));
    QVERIFY2(tentativa.exitCode() != 0, "nobody conseguiu a trava deste usuário");

    QProcess intruso;
    intruso.start(QStringLiteral("setpriv"), comoNobody({QStringLiteral("flock"), caminhoAntigo(),
                                                          QStringLiteral("sleep"), QStringLiteral("60")}));
    QVERIFY(intruso.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(seguradoPorOutro(caminhoAntigo()), folgaMs);
    QCOMPARE(chamaEmOutroProcesso(73), QByteArray("73|ConsultarSAT|73"));
    intruso.kill();
    intruso.waitForFinished();
}
