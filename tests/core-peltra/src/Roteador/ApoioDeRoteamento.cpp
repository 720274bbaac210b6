/*
 * Helpers shared by the router tests: counting matching log lines, creating a router registered
 * with the test logger's registry, and building messages or their serialized bytes, including
 * variants the parser must reject.
 */
#include "ApoioDeRoteamento.h"

#include "LogDeTeste.h"
#include "RoteadorDeMensagens.h"

int quantasLinhas(const LogDeTeste &log, int nivel, const QString &mensagem)
{
    int linhas = 0;
    for (const auto &entrada : log.entradas())
        linhas += entrada.nivel == nivel && entrada.mensagem == mensagem;
    return linhas;
}

RoteadorDeMensagens *novoRoteador(LogDeTeste &log)
{
    auto *roteador = new RoteadorDeMensagens;
    log.registro().registraRoteador(roteador);
    return roteador;
}

pbs::Message mensagem(const QByteArray &codigo, const QByteArray &corpo, const QByteArray &fonte)
{
    pbs::Message msg;
    msg.setCode(codigo);
    msg.setSource(fonte);
    msg.setContent(corpo);
    return msg;
}

QByteArray serializada(const QByteArray &codigo, const QByteArray &corpo)
{
    return mensagem(codigo, corpo).serialize();
}

QByteArray comCorpoCorrompido(const QByteArray &codigo)
{
    QByteArray bytes = serializada(codigo);
    // The body comes last in the serialized bytes, so this flips one bit of the body's last byte:
    // with the default body "corpo", 'o' becomes 'O'.
    bytes[bytes.size() - 1] = char(bytes.back() ^ 0x20);
    return bytes;
}

QByteArray comVersaoErrada(const QByteArray &codigo)
{
    pbs::Message msg = mensagem(codigo);
    msg.setHeader("version", "1.1");
    return msg.serialize();
}
