/*
 * Draws six-digit session numbers (100000 to 999999) that avoid the last guardados used. proxima
 * first tries sorteiaNoArquivo, which passes the file's text to sorteiaComOsDoArquivo and writes
 * back the list it returns. If that fails, sorteiaFora runs with an empty list and avoids only
 * m_usadosNoProcesso. Every number drawn is also kept in that list.
 */
#include "SorteioDeSessoes.h"

#include <QRandomGenerator>

namespace {

constexpr int menor = 100000;
constexpr int maior = 999999;

// Appends, then trims from the front, so the newest guardados numbers stay in order of use; the
// 101st number pushes out the oldest.
void guardaRecente(QList<int> *usados, int numero)
{
    usados->append(numero);
    while (usados->size() > SorteioDeSessoes::guardados)
        usados->removeFirst();
}

} // namespace

SorteioDeSessoes::SorteioDeSessoes(const QString &arquivo)
    : m_arquivo(arquivo)
{
}

int SorteioDeSessoes::proxima()
{
    int numero = 0;
    if (!sorteiaNoArquivo(&numero))
        numero = sorteiaFora({});
    guardaRecente(&m_usadosNoProcesso, numero);
    return numero;
}

int SorteioDeSessoes::sorteiaComOsDoArquivo(const QByteArray &conteudo, QByteArray *regravado)
{
    QList<int> usados;
    for (const QByteArray &linha : conteudo.split('\n')) {
        bool ok = false;
        const int numero = linha.trimmed().toInt(&ok);
        // Lines that fail to parse, or fall outside the six-digit range, are skipped; this
        // includes the empty piece after a final newline.
        if (ok && numero >= menor && numero <= maior)
            guardaRecente(&usados, numero);
    }
    const int numero = sorteiaFora(usados);
    guardaRecente(&usados, numero);
    regravado->clear();
    for (int usado : qAsConst(usados))
        *regravado += QByteArray::number(usado) + '\n';
    return numero;
}

int SorteioDeSessoes::sorteiaFora(QList<int> usados) const
{
    usados += m_usadosNoProcesso;
    int numero;
    do
        numero = static_cast<int>(QRandomGenerator::system()->bounded(menor, maior + 1));
    while (usados.contains(numero));
    return numero;
}
