/*
 * Race tests for GravacaoNoDestino. The destination sits in a shared directory owned by nobody.
 * Each row either swaps symlinks pointing at a root-only file between confere and grava, or plants
 * them before a grava by path. After each row the test checks the result and the error text, and
 * checks that the root-only file kept its inode, timestamp, content and sole place in its
 * directory. initTestCase builds the protected tree once, inside a private mount namespace on a
 * tmpfs when run as root, and corridas skips every row but LinkProprio without root.
 */
#include "TesteGravacaoNoDestino.h"

#include "GravacaoNoDestino.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The usual uid and gid of nobody, used to give links and the shared directory an owner other than
// the writer.
constexpr uid_t nobody = 65534;
const QByteArray conteudoDeRoot("só de root");
const QByteArray bytesDoExtrato("extrato impresso");

enum Cenario {
    FifoTrocadoComLeitor,
    FifoTrocadoSemLeitor,
    ArquivoTrocado,
    DiretorioTrocado,
    LinkPlantado,
    LinkNaCadeia,
    LinkAlternando,
    LinkProprio,
};

// Converts a QString path to the local 8-bit encoding that the POSIX calls take.
QByteArray nome(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

QByteArray conteudo(const QString &caminho)
{
    QFile arquivo(caminho);
    // A file that cannot be opened reads as empty, so a comparison with the expected bytes fails
    // instead of aborting.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

bool escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile arquivo(caminho);
    // True only when the file opens and every byte is written; a short write counts as failure.
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size();
}

bool ehLink(const QString &caminho)
{
    struct stat st;
    // lstat inspects the name itself, so a symlink is reported as a link rather than as its
    // target.
    return lstat(nome(caminho).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

// Como root, num espaço de montagens só deste processo e num tmpfs: mesmo uma falha da regra só
// alcançaria os arquivos do teste.
void TesteGravacaoNoDestino::initTestCase()
{
    QVERIFY(m_base.isValid());
    const QString raiz = m_base.filePath(QStringLiteral("raiz"));
    QVERIFY(QDir().mkpath(raiz));
    if (geteuid() == 0) {
        // Leaving the host mount namespace and then marking / as recursively private keeps the
        // tmpfs mount below from propagating outside this process.
        QVERIFY2(unshare(CLONE_NEWNS) == 0, strerror(errno));
        QVERIFY(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0);
        // mode=0755 on the tmpfs root lets nobody traverse it while only its owner can create
        // entries there.
        QVERIFY2(mount("tmpfs", nome(raiz).constData(), "tmpfs", 0, "mode=0755") == 0, strerror(errno));
    }
    m_protegido = raiz + QStringLiteral("/protegido");
    m_arquivoDeRoot = m_protegido + QStringLiteral("/segredo");
    // Modes 0700 and 0600 leave the directory and the file reachable only by their owner, which is
    // root when run as root.
    QVERIFY(QDir().mkpath(m_protegido) && chmod(nome(m_protegido).constData(), 0700) == 0);
    QVERIFY(escreve(m_arquivoDeRoot, conteudoDeRoot) && chmod(nome(m_arquivoDeRoot).constData(), 0600) == 0);
}

void TesteGravacaoNoDestino::cleanupTestCase()
{
    if (geteuid() == 0)
        umount2(nome(m_base.filePath(QStringLiteral("raiz"))).constData(), MNT_DETACH);
}

QString TesteGravacaoNoDestino::noDiretorio(const QString &nome) const
{
    return m_compartilhado + QLatin1Char('/') + nome;
}

// Builds the link under a .novo name, hands it to nobody with lchown, then renames it over the
// destination, so the swap is atomic and the name is never missing in between; lchown to another
// user needs root.
bool TesteGravacaoNoDestino::linkDeOutro(const QString &alvo, const QString &link) const
{
    const QByteArray novo = nome(link + QStringLiteral(".novo"));
    return symlink(nome(alvo).constData(), novo.constData()) == 0 && lchown(novo.constData(), nobody, nobody) == 0
           && rename(novo.constData(), nome(link).constData()) == 0;
}

void TesteGravacaoNoDestino::corridas_data()
{
    QTest::addColumn<int>("cenario");
    QTest::addColumn<bool>("gravado");
    QTest::addColumn<QString>("mensagem");
    // Trocados depois da conferência: o que foi aberto nela é o que recebe os bytes.
    QTest::newRow("FIFO trocado por link durante a espera, com leitor") << int(FifoTrocadoComLeitor) << true << QString();
    QTest::newRow("FIFO trocado por link durante a espera, sem leitor")
        << int(FifoTrocadoSemLeitor) << false << "ninguém lendo o FIFO";
    QTest::newRow("arquivo trocado por link antes da troca") << int(ArquivoTrocado) << true << QString();
    QTest::newRow("diretório trocado por link antes da troca") << int(DiretorioTrocado) << true << QString();
    // Plantados antes: um link de outro usuário não é seguido, nem no meio da cadeia.
    QTest::newRow("link plantado para um arquivo só de root") << int(LinkPlantado) << false << "de outro usuário";
    QTest::newRow("link próprio para um link plantado") << int(LinkNaCadeia) << false << "de outro usuário";
    QTest::newRow("link alternando entre /dev/null e o alvo") << int(LinkAlternando) << false << "de outro usuário";
    QTest::newRow("link do próprio usuário") << int(LinkProprio) << true << QString();
}

void TesteGravacaoNoDestino::corridas()
{
    QFETCH(int, cenario);
    QFETCH(bool, gravado);
    QFETCH(QString, mensagem);
    if (geteuid() != 0 && cenario != LinkProprio)
        QSKIP("um link de outro usuário e um arquivo só de root pedem root");
    // Each row gets its own directory, named by the scenario number, so leftovers from one row
    // never reach another.
    m_compartilhado = m_base.filePath(QStringLiteral("raiz/compartilhado-%1").arg(cenario));
    QVERIFY(QDir().mkpath(m_compartilhado));
    // As root the directory goes to nobody, making it someone else's directory; without root the
    // || short-circuit skips the chown.
    QVERIFY(geteuid() != 0 || chown(nome(m_compartilhado).constData(), nobody, nobody) == 0);
    struct stat antes;
    // The root file's stat is taken before the row so that inode and modification time can be
    // compared at the end.
    QCOMPARE(stat(nome(m_arquivoDeRoot).constData(), &antes), 0);
    QString destino = noDiretorio(QStringLiteral("p"));
    GravacaoNoDestino::Destino conferido;
    QString erro;
    bool ok = false;
    int leitor = -1;
    switch (Cenario(cenario)) {
    case FifoTrocadoComLeitor:
    case FifoTrocadoSemLeitor:
        QCOMPARE(mkfifo(nome(destino).constData(), 0644), 0);
        // The reader is opened non-blocking so the test does not hang waiting for a writer; the
        // row without a reader expects grava to fail with the FIFO message.
        if (cenario == FifoTrocadoComLeitor)
            QVERIFY((leitor = open(nome(destino).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) >= 0);
        QVERIFY2(GravacaoNoDestino::confere(destino, &conferido, &erro), qPrintable(erro));
        // The link replaces the FIFO only after confere, and grava gets conferido rather than the
        // path, so it has no name to look up again.
        QVERIFY(linkDeOutro(m_arquivoDeRoot, destino));
        ok = GravacaoNoDestino::grava(conferido, bytesDoExtrato, &erro);
        break;
    case ArquivoTrocado:
        QVERIFY(escreve(destino, "antes"));
        QVERIFY2(GravacaoNoDestino::confere(destino, &conferido, &erro), qPrintable(erro));
        QVERIFY(linkDeOutro(m_arquivoDeRoot, destino));
        ok = GravacaoNoDestino::grava(conferido, bytesDoExtrato, &erro);
        // O nome trocado é substituído; o link não é seguido.
        QVERIFY(!ehLink(destino));
        QCOMPARE(conteudo(destino), bytesDoExtrato);
        break;
    case DiretorioTrocado:
        QVERIFY(QDir().mkpath(noDiretorio(QStringLiteral("d"))));
        destino = noDiretorio(QStringLiteral("d/p"));
        QVERIFY2(GravacaoNoDestino::confere(destino, &conferido, &erro), qPrintable(erro));
        // The checked directory is moved aside and a link to the protected directory takes its
        // name; the bytes must land in d.velho/p, the directory confere saw.
        QVERIFY(QDir().rename(noDiretorio(QStringLiteral("d")), noDiretorio(QStringLiteral("d.velho"))));
        QVERIFY(linkDeOutro(m_protegido, noDiretorio(QStringLiteral("d"))));
        ok = GravacaoNoDestino::grava(conferido, bytesDoExtrato, &erro);
        QCOMPARE(conteudo(noDiretorio(QStringLiteral("d.velho/p"))), bytesDoExtrato);
        break;
    case LinkPlantado:
        QVERIFY(linkDeOutro(m_arquivoDeRoot, destino));
        ok = GravacaoNoDestino::grava(destino, bytesDoExtrato, &erro);
        break;
    case LinkNaCadeia:
        QVERIFY(linkDeOutro(m_arquivoDeRoot, noDiretorio(QStringLiteral("q"))));
        QCOMPARE(symlink("q", nome(destino).constData()), 0);
        ok = GravacaoNoDestino::grava(destino, bytesDoExtrato, &erro);
        break;
    case LinkAlternando: {
        // The link starts out pointing at /dev/null, and the thread then flips it between
        // /dev/null and the root file on every pass, racing the writes below.
        QVERIFY(linkDeOutro(QStringLiteral("/dev/null"), destino));
        std::atomic<bool> parar(false);
        std::thread alterna([&] {
            for (int vez = 0; !parar; ++vez)
                linkDeOutro(vez % 2 ? QStringLiteral("/dev/null") : m_arquivoDeRoot, destino);
        });
        int gravados = 0;
        QString erros;
        // Sixty writes race the flipping thread; any error whose text lacks the expected message
        // is collected, and none may succeed, since the link belongs to nobody whatever its
        // target.
        for (int tentativa = 0; tentativa < 60; ++tentativa) {
            if (GravacaoNoDestino::grava(destino, bytesDoExtrato, &erro))
                ++gravados;
            else if (!erro.contains(mensagem))
                erros += erro + QLatin1Char('\n');
        }
        parar = true;
        alterna.join();
        QVERIFY2(erros.isEmpty(), qPrintable(erros));
        QCOMPARE(gravados, 0);
        // erro is set to the message so that the common checks after the switch pass for this row,
        // whose outcome was already checked.
        erro = mensagem;
        break;
    }
    case LinkProprio:
        QVERIFY(escreve(noDiretorio(QStringLiteral("alvo")), "antes"));
        // A relative link owned by the writer is followed: the link stays and its target receives
        // the bytes. This is the only row that runs without root.
        QCOMPARE(symlink("alvo", nome(destino).constData()), 0);
        ok = GravacaoNoDestino::grava(destino, bytesDoExtrato, &erro);
        QVERIFY(ehLink(destino));
        QCOMPARE(conteudo(noDiretorio(QStringLiteral("alvo"))), bytesDoExtrato);
        break;
    }
    QVERIFY2(ok == gravado, qPrintable(erro));
    QVERIFY2(erro.contains(mensagem), qPrintable(erro));
    // Reads what the FIFO reader got; a failed read returns a negative size, clamped to 0, so the
    // comparison shows an empty array.
    if (leitor >= 0) {
        char lido[64] = {};
        const ssize_t tamanho = read(leitor, lido, sizeof lido);
        close(leitor);
        QCOMPARE(QByteArray(lido, int(qMax<ssize_t>(tamanho, 0))), bytesDoExtrato);
    }
    // O arquivo só de root continua o mesmo nó, com o mesmo conteúdo, sozinho no seu diretório.
    struct stat depois;
    QCOMPARE(stat(nome(m_arquivoDeRoot).constData(), &depois), 0);
    // The same inode and the same nanosecond part of the mtime show the file was neither replaced
    // nor rewritten.
    QCOMPARE(depois.st_ino, antes.st_ino);
    QCOMPARE(depois.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);
    QCOMPARE(conteudo(m_arquivoDeRoot), conteudoDeRoot);
    // The protected directory must still list only segredo, so a redirected write left no new file
    // beside it.
    QCOMPARE(QDir(m_protegido).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("segredo")});
}
