/*
 * Runs each test object with the same arguments and counts the objects whose run reported any
 * failure, not the failed functions.
 */
#include "ExecutaTestes.h"

#include <QtTest>

int executaTestes(int argc, char **argv, std::initializer_list<QObject *> testes)
{
    int falhas = 0;
    for (QObject *teste : testes)
        falhas += QTest::qExec(teste, argc, argv) != 0 ? 1 : 0;
    return falhas;
}
