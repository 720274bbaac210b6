/*
 * Draws a progress line on stderr at construction and again on every one-second QTimer tick, which
 * only fires while the caller's event loop runs; the destructor clears it.
 */
#include "LinhaDeAndamento.h"

#include <cstdio>

LinhaDeAndamento::LinhaDeAndamento(const QString &texto)
    : m_texto(texto)
    , m_ativa(!texto.isEmpty() && saidaDeErroEhTerminal())
{
    if (!m_ativa)
        return;
    m_relogio.start();
    QObject::connect(&m_timer, &QTimer::timeout, [this] { escreve(); });
    m_timer.start(1000);
    escreve();
}

LinhaDeAndamento::~LinhaDeAndamento()
{
    if (!m_ativa)
        return;
    // Apaga a linha: o que vem depois começa numa linha limpa.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

void LinhaDeAndamento::escreve()
{
    // "\r" returns to column zero so each write covers the last; text "Lendo" after 12.4 s gives
    // "Lendo... 12 s".
    const QString linha = QStringLiteral("\r%1... %2 s").arg(m_texto).arg(m_relogio.elapsed() / 1000);
    std::fputs(linha.toUtf8().constData(), stderr);
    std::fflush(stderr);
}
