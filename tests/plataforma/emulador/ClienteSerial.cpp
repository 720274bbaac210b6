/*
 * Talks to the emulator's serial port from the test side. It opens the device in raw mode and
 * writes a request built as a pbs::Message whose content is the encoded argument list. It then
 * polls and reads until the receive message parses complete or the deadline passes. The descriptor
 * and the partly parsed m_recepcao persist between calls, so abre must succeed before chama or
 * esperaResposta.
 */
#include "ClienteSerial.h"

#include "ArgumentosDaChamada.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

ClienteSerial::~ClienteSerial()
{
    fecha();
}

bool ClienteSerial::abre(const QString &caminho)
{
    fecha();
    // O_NOCTTY keeps the port from becoming the process's controlling terminal, and O_CLOEXEC
    // keeps child processes from inheriting the descriptor.
    m_descritor = ::open(caminho.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios modo{};
    if (m_descritor < 0 || ::tcgetattr(m_descritor, &modo) != 0)
        return false;
    ::cfmakeraw(&modo);
    return ::tcsetattr(m_descritor, TCSANOW, &modo) == 0;
}

void ClienteSerial::fecha()
{
    if (m_descritor >= 0)
        ::close(m_descritor);
    m_descritor = -1;
}

bool ClienteSerial::escreve(const QByteArray &dados)
{
    qint64 total = 0;
    // write may send only part of the buffer, so the loop resumes from the bytes already sent; a
    // zero or negative return fails the whole request.
    while (total < dados.size()) {
        const ssize_t escritos = ::write(m_descritor, dados.constData() + total, size_t(dados.size() - total));
        if (escritos <= 0)
            return false;
        total += escritos;
    }
    return true;
}

QByteArray ClienteSerial::pedido(const QByteArray &funcao, const QList<QByteArray> &argumentos)
{
    pbs::Message mensagem;
    mensagem.setCode(funcao);
    mensagem.setSource(QByteArrayLiteral("4"));
    mensagem.setContent(ArgumentosDaChamada::codifica(argumentos));
    return mensagem.serialize();
}

bool ClienteSerial::chama(const QByteArray &funcao, const QList<QByteArray> &argumentos, pbs::Message *resposta,
                          int prazoMs)
{
    return escreve(pedido(funcao, argumentos)) && esperaResposta(resposta, prazoMs);
}

bool ClienteSerial::esperaResposta(pbs::Message *resposta, int prazoMs)
{
    QDeadlineTimer prazo(prazoMs);
    char bloco[4096];
    while (!prazo.hasExpired()) {
        pollfd espera{m_descritor, POLLIN, 0};
        // Every poll waits only for what is left of the single deadline, so the total wait stays
        // within prazoMs; a timeout or poll error ends with false.
        if (::poll(&espera, 1, int(prazo.remainingTime())) <= 0)
            return false;
        const ssize_t lidos = ::read(m_descritor, bloco, sizeof bloco);
        if (lidos <= 0)
            return false;
        int consumidos = 0;
        while (consumidos < lidos) {
            if (m_recepcao.parse(bloco + consumidos, int(lidos) - consumidos, &consumidos) == pbs::Message::MessageReady) {
                *resposta = m_recepcao;
                return true;
            }
        }
    }
    return false;
}
