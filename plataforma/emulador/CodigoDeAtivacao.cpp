/*
 * Keeps the activation code only as SHA-256 over a random 16-byte salt followed by the code's
 * UTF-8. `de` draws a new salt on each call, and `confere` recomputes the digest with the stored
 * salt and compares it.
 */
#include "CodigoDeAtivacao.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

constexpr int bytesDoSal = 16;

} // namespace

CodigoDeAtivacao::CodigoDeAtivacao(QByteArray sal, QByteArray resumo)
    : m_sal(std::move(sal))
    , m_resumo(std::move(resumo))
{
}

CodigoDeAtivacao CodigoDeAtivacao::de(const QString &codigo)
{
    // A fresh salt per call means two `de` calls on the same code store different digests; only
    // `confere` can match them.
    QByteArray sal(bytesDoSal, Qt::Uninitialized);
    for (char &byte : sal)
        byte = char(QRandomGenerator::system()->bounded(256));
    return CodigoDeAtivacao(sal, resumoDe(sal, codigo));
}

bool CodigoDeAtivacao::formatoValido(const QString &codigo)
{
    // 8 to 32 characters, ASCII letters or digits only; accented letters fail.
    static const QRegularExpression formato(QStringLiteral("^[A-Za-z0-9]{8,32}$"));
    return formato.match(codigo).hasMatch();
}

bool CodigoDeAtivacao::confere(const QString &codigo) const
{
    // An undefined code (empty digest, as from the default constructor) matches no input, not even
    // an empty one.
    return definido() && resumoDe(m_sal, codigo) == m_resumo;
}

QByteArray CodigoDeAtivacao::resumoDe(const QByteArray &sal, const QString &codigo)
{
    return QCryptographicHash::hash(sal + codigo.toUtf8(), QCryptographicHash::Sha256);
}
