/*
 * Tests DiretorioDeTrabalho::escolhe and SegredoNaMemoria::protege. The rows show that the
 * executable's folder is kept only when it is writable and lies outside /usr and /opt, that those
 * prefixes match only as whole path components at the root, and that a path using .. is resolved
 * before the check. The last slot checks that protege leaves the process non-dumpable with no core
 * file allowed.
 */
#include "TesteDiretorioDeTrabalho.h"

#include "DiretorioDeTrabalho.h"
#include "SegredoNaMemoria.h"

#include <QtTest>

#include <sys/prctl.h>
#include <sys/resource.h>

void TesteDiretorioDeTrabalho::escolhe_data()
{
    QTest::addColumn<QString>("executavel");
    QTest::addColumn<bool>("comEscrita");
    QTest::addColumn<bool>("doExecutavel");

    // Como root, os diretórios do sistema aceitam escrita: não é isso que decide.
    QTest::newRow("/usr/bin") << "/usr/bin" << true << false;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin" << true << false;
    QTest::newRow("/opt/zunda/bin") << "/opt/zunda/bin" << true << false;
    QTest::newRow("/opt") << "/opt" << true << false;
    QTest::newRow("/usr/ com barra e ..") << "/usr/lib/../bin/" << true << false;
    QTest::newRow("cópia solta numa pasta") << "/home/loja/zunda" << true << true;
    QTest::newRow("pasta sem escrita") << "/home/loja/zunda" << false << false;
    QTest::newRow("/usrlocal não é /usr") << "/usrlocal/bin" << true << true;
    QTest::newRow("/optativo não é /opt") << "/optativo" << true << true;
    QTest::newRow("/srv/opt") << "/srv/opt/bin" << true << true;
}

void TesteDiretorioDeTrabalho::escolhe()
{
    QFETCH(QString, executavel);
    QFETCH(bool, comEscrita);
    QFETCH(bool, doExecutavel);
    const QString doUsuario = QStringLiteral("/root/.local/share/KOVEX/ZUNDA");
    // When the row says doExecutavel, the expected value is the executable path itself, not a
    // subfolder of it; otherwise it is the per-user path passed in.
    QCOMPARE(DiretorioDeTrabalho::escolhe(executavel, comEscrita, doUsuario), doExecutavel ? executavel : doUsuario);
}

void TesteDiretorioDeTrabalho::processoComSegredoNaoDeixaDespejo()
{
    SegredoNaMemoria::protege();
    // PR_GET_DUMPABLE reads 0 once the process is marked non-dumpable; both the soft and the hard
    // RLIMIT_CORE must be zero, so the limit cannot be raised back without privilege.
    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    rlimit limite{};
    QCOMPARE(::getrlimit(RLIMIT_CORE, &limite), 0);
    QCOMPARE(limite.rlim_cur, rlim_t(0));
    QCOMPARE(limite.rlim_max, rlim_t(0));
}
