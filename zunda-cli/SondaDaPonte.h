#ifndef SONDADAPONTE_H
#define SONDADAPONTE_H

#include <QByteArray>
#include <QString>

// A biblioteca do driver responde vazio tanto quando o serviço não atende a conexão quanto quando
// o equipamento não responde a tempo. Depois de uma resposta vazia, uma tentativa de conexão ao
// endereço do serviço separa os dois casos para quem lê a mensagem.
class SondaDaPonte
{
public:
    static QString motivoDoSilencio();

private:
    // Verdadeiro só quando o endereço recusou a conexão.
    static bool recusa(const QByteArray &host, quint16 porta);
};

#endif
