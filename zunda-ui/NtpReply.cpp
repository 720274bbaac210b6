/*
 * Holds one NTP reply as a raw packet plus its arrival time, shared between copies through
 * QSharedDataPointer. Timestamps are read big-endian from fixed offsets and converted by
 * deCarimboNtp. paraCarimboNtp is the inverse conversion, which NtpClient uses to stamp its
 * queries.
 */
#include "NtpReply.h"

#include <QSharedData>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 msDe1900Ate1970 = 2208988800000LL;
constexpr int deslocamentoReferencia = 16;
constexpr int deslocamentoOrigem = 24;

} // namespace

class NtpReplyData : public QSharedData
{
public:
    // Zero-filled, so a short datagram or a default reply reads zeros in the fields it lacks.
    unsigned char pacote[NtpReply::tamanhoMaximo] = {};
    QDateTime horaDeChegada;
};

NtpReply::NtpReply()
    : d(new NtpReplyData)
{
}

NtpReply::NtpReply(const QByteArray &datagrama, const QDateTime &horaDeChegada)
    : d(new NtpReplyData)
{
    // At most tamanhoMaximo bytes are copied; longer input is cut.
    std::memcpy(d->pacote, datagrama.constData(), size_t(qMin(datagrama.size(), tamanhoMaximo)));
    d->horaDeChegada = horaDeChegada;
}

// These are defaulted here, where NtpReplyData is a complete type, as QSharedDataPointer needs.
NtpReply::NtpReply(const NtpReply &other) = default;
NtpReply &NtpReply::operator=(const NtpReply &other) = default;
NtpReply::~NtpReply() = default;

QDateTime NtpReply::referenceTime() const
{
    return horaNoDeslocamento(deslocamentoReferencia);
}

QDateTime NtpReply::originTime() const
{
    return horaNoDeslocamento(deslocamentoOrigem);
}

QDateTime NtpReply::destinationTime() const
{
    return d->horaDeChegada;
}

QDateTime NtpReply::horaNoDeslocamento(int deslocamento) const
{
    const quint32 segundos = qFromBigEndian<quint32>(d->pacote + deslocamento);
    // The second word is a binary fraction of a second: 0x80000000 is half a second.
    const quint32 fracao = qFromBigEndian<quint32>(d->pacote + deslocamento + 4);
    return QDateTime::fromMSecsSinceEpoch(deCarimboNtp(segundos, fracao));
}

void NtpReply::paraCarimboNtp(qint64 msDesde1970, quint32 *segundos, quint32 *fracao)
{
    // Example: 1500 ms gives 2208988801500 ms since 1900, so segundos is 2208988801 and fracao is
    // (500 << 32) / 1000, which is 2147483648.
    const qint64 msDesde1900 = msDesde1970 + msDe1900Ate1970;
    *segundos = quint32(msDesde1900 / 1000);
    *fracao = quint32((quint64(msDesde1900 % 1000) << 32) / 1000);
}

qint64 NtpReply::deCarimboNtp(quint32 segundos, quint32 fracao)
{
    // The same stamp returns 2208988801000 + ((2147483648 * 1000) >> 32), which is 500, minus
    // msDe1900Ate1970, giving 1500 ms. A zero stamp gives minus msDe1900Ate1970.
    return qint64(segundos) * 1000 + qint64((quint64(fracao) * 1000) >> 32) - msDe1900Ate1970;
}
