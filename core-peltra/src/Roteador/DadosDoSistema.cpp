/*
 * Process-wide store of per-item values. Each read or write takes that item's own mutex with a 100
 * ms limit. Out-of-range items and lock timeouts are reported and give an empty result, so callers
 * neither block nor see an exception.
 */
#include "DadosDoSistema.h"

#include "Loga.h"
#include "RegistroDeComponentes.h"
#include "TravaComPrazo.h"

namespace {

constexpr int prazoDaTravaMs = 100;

} // namespace

DadosDoSistema &DadosDoSistema::instancia()
{
    // Nunca destruída: threads de vida igual à do processo ainda a leem na saída.
    static DadosDoSistema *unica = new DadosDoSistema;
    return *unica;
}

DadosDoSistema::DadosDoSistema()
{
    // Every item starts as empty text, so reading an item that was never written gives the same
    // result as a failed read.
    m_valores.fill(QVariant(QString()));
}

bool DadosDoSistema::cadastrado(int item)
{
    // Any index from 0 to UltimoItem is accepted, including indexes with no enum name.
    return item >= 0 && item <= UltimoItem;
}

void DadosDoSistema::reportaFalha(const QString &mensagem)
{
    // O logger pode ainda não existir: a entrada grava o diretório antes de criá-lo.
    if (registroDeComponentes && registroDeComponentes->obtemLog())
        loga(3, QStringLiteral("DadosDoSistema"), mensagem);
    else
        qWarning("%s", qUtf8Printable(mensagem));
}

QVariant DadosDoSistema::obtemDado(int item)
{
    if (!cadastrado(item)) {
        reportaFalha(QStringLiteral("obtemDado(): item %1 não cadastrado").arg(item));
        return QString();
    }
    // Waits at most prazoDaTravaMs for this item's mutex. The returned QVariant is copied while
    // the mutex is held.
    TravaComPrazo trava(m_travas[item], prazoDaTravaMs);
    if (!trava.obtida()) {
        reportaFalha(QStringLiteral("obtemDado(): falha adquirindo mutex para atualizar item %1").arg(item));
        return QString();
    }
    return m_valores[item];
}

void DadosDoSistema::atualizaDado(int item, const QVariant &valor)
{
    if (!cadastrado(item)) {
        reportaFalha(QStringLiteral("atualizaDado(): item %1 não cadastrado").arg(item));
        return;
    }
    TravaComPrazo trava(m_travas[item], prazoDaTravaMs);
    if (!trava.obtida()) {
        reportaFalha(QStringLiteral("atualizaDado(): falha adquirindo mutex para atualizar item %1").arg(item));
        return;
    }
    m_valores[item] = valor;
}
