#ifndef NTPREPLY_H
#define NTPREPLY_H

#include <QDateTime>
#include <QMetaType>
#include <QSharedDataPointer>

class NtpReplyData;

// Resposta de um servidor NTP: o pacote recebido e a hora local em que chegou.
class NtpReply
{
public:
    static constexpr int tamanhoMaximo = 68;

    NtpReply();
    NtpReply(const QByteArray &datagrama, const QDateTime &horaDeChegada);
    NtpReply(const NtpReply &other);
    NtpReply &operator=(const NtpReply &other);
    ~NtpReply();

    QDateTime referenceTime() const;
    QDateTime originTime() const;
    QDateTime destinationTime() const;

    // Conversões entre milissegundos desde 1970 e o carimbo NTP (segundos e fração desde 1900).
    static void paraCarimboNtp(qint64 msDesde1970, quint32 *segundos, quint32 *fracao);
    static qint64 deCarimboNtp(quint32 segundos, quint32 fracao);

private:
    QDateTime horaNoDeslocamento(int deslocamento) const;
    QSharedDataPointer<NtpReplyData> d;
};

Q_DECLARE_METATYPE(NtpReply)

#endif
