#ifndef SONDADAPONTE_H
#define SONDADAPONTE_H

#include <QByteArray>
#include <QString>

// A biblioteca do driver responde vazio tanto quando o serviço não atende a conexão quanto quando
// o equipamento não responde a tempo. Depois de uma resposta vazia, uma tentativa de conexão ao
// endereço do serviço separa os dois casos para quem lê a mensagem. Antes de uma venda ou de um
// cancelamento, a mesma tentativa diz se algo pode sair: com o serviço fora, nada é enviado.
class SondaDaPonte
{
public:
    static QString motivoDoSilencio();
    // Vazio quando o serviço aceita a conexão; senão o motivo, já dizendo que nada foi enviado.
    static QString servicoFora();

private:
    enum class Conexao { Aceita, Recusada, SemResposta };
    static Conexao tenta(const QByteArray &host, quint16 porta);
};

#endif
