#ifndef IDEVICECOM_H
#define IDEVICECOM_H

#include <QByteArray>
#include <QIODevice>
#include <QMetaType>
#include <QObject>

#include <string>

Q_DECLARE_METATYPE(std::string)

// Um enlace que só move bytes; o enquadramento das mensagens é dos tradutores.
class IDeviceCom : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void envia(const std::string &dados, QIODevice *conexao) = 0;
    virtual void reiniciaConexao() = 0;
    // Enlaces que atendem várias conexões entregam um pedaço de cada vez: depois de cada recebe(),
    // a conexão só volta a ser lida quando quem consome os bytes chama isto. Enquanto isso o que o
    // cliente manda fica no sistema, e o TCP o segura. Nos demais enlaces não faz nada.
    virtual void retomaLeitura(QIODevice *conexao) { Q_UNUSED(conexao) }
    // Nos enlaces de várias conexões: fecha uma delas (o ponteiro pode já não valer: nada acontece).
    virtual void fechaConexao(QIODevice *conexao) { Q_UNUSED(conexao) }
    // Nos enlaces de várias conexões: quantos pedidos da conexão esperam resposta e se ela está no
    // meio de mandar um; é por isso que o enlace escolhe quem dá a vaga a uma conexão nova.
    virtual void informaPedidos(QIODevice *conexao, int pedidosEmEspera, bool enviandoPedido)
    {
        Q_UNUSED(conexao) Q_UNUSED(pedidosEmEspera) Q_UNUSED(enviandoPedido)
    }

signals:
    void recebe(QByteArray dados, QIODevice *conexao);
    void quedaConexao();
    void novaConexao();
    // Uma das conexões de um enlace que atende várias acabou; o ponteiro não aponta mais para nada
    // vivo e pode voltar numa conexão nova.
    void conexaoEncerrada(QIODevice *conexao);

protected:
    // Os bytes a enviar atravessam threads em sinais enfileirados.
    static void registraTipoStdString(const QString &contextoLog);
    // O que write() aceitou só vale como gravado depois de sair do buffer do dispositivo. Espera
    // enquanto os bytes andam; parado além do prazo sem sair nada, é falha de escrita.
    static bool esvaziaEscrita(QIODevice *dispositivo, int prazoParadoMs);
    // Repassa tudo o que o socket que sinalizou tem para ler; uma exceção vira linha de log.
    void repassaLeituraDoSocket(QObject *emissor, const QString &contextoLog);
};

#endif
