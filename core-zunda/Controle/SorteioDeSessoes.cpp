#include "SorteioDeSessoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace {

constexpr int menor = 100000;
constexpr int maior = 999999;
constexpr int esperaDaTravaMs = 5000;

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
    QDir().mkpath(QFileInfo(m_arquivo).absolutePath());
    QLockFile trava(m_arquivo + QStringLiteral(".trava"));
    const bool travado = trava.tryLock(esperaDaTravaMs);
    QList<int> usados = travado ? leUsados() : QList<int>();
    for (int numero : qAsConst(m_usadosNoProcesso))
        if (!usados.contains(numero))
            usados.append(numero);
    const int numero = sorteiaFora(usados);
    guardaRecente(&m_usadosNoProcesso, numero);
    if (travado) {
        guardaRecente(&usados, numero);
        gravaUsados(usados);
    }
    return numero;
}

QList<int> SorteioDeSessoes::leUsados() const
{
    QList<int> usados;
    QFile arquivo(m_arquivo);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return usados;
    while (!arquivo.atEnd()) {
        bool ok = false;
        const int numero = arquivo.readLine().trimmed().toInt(&ok);
        if (ok && numero >= menor && numero <= maior)
            guardaRecente(&usados, numero);
    }
    return usados;
}

// Regravado sob a trava, sem sincronizar com o disco: um arquivo perdido numa queda só esquece números.
void SorteioDeSessoes::gravaUsados(const QList<int> &usados) const
{
    QByteArray conteudo;
    for (int numero : usados)
        conteudo += QByteArray::number(numero) + '\n';
    QFile arquivo(m_arquivo);
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        arquivo.write(conteudo);
}

int SorteioDeSessoes::sorteiaFora(const QList<int> &usados)
{
    int numero;
    do
        numero = static_cast<int>(QRandomGenerator::system()->bounded(menor, maior + 1));
    while (usados.contains(numero));
    return numero;
}
