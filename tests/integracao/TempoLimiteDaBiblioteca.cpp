/*
 * Sets SAT_TIMEOUT_MS while the object lives; the destructor restores the earlier value, or unsets
 * the variable when qgetenv found none (a null array).
 */
#include "TempoLimiteDaBiblioteca.h"

#include <QtGlobal>

namespace {

const char *const variavel = "SAT_TIMEOUT_MS";

} // namespace

TempoLimiteDaBiblioteca::TempoLimiteDaBiblioteca(int milissegundos)
    : m_milissegundos(milissegundos)
    , m_anterior(qgetenv(variavel))
{
    qputenv(variavel, QByteArray::number(milissegundos));
}

TempoLimiteDaBiblioteca::~TempoLimiteDaBiblioteca()
{
    if (m_anterior.isNull())
        qunsetenv(variavel);
    else
        qputenv(variavel, m_anterior);
}
