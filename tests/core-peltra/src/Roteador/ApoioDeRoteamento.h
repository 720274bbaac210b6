#ifndef APOIODEROTEAMENTO_H
#define APOIODEROTEAMENTO_H

#include "Message.h"

#include <QString>

class LogDeTeste;
class RoteadorDeMensagens;

int quantasLinhas(const LogDeTeste &log, int nivel, const QString &mensagem);

// Um roteador novo, registrado no registro do logger de teste. Como no serviço, nunca é destruído.
RoteadorDeMensagens *novoRoteador(LogDeTeste &log);

pbs::Message mensagem(const QByteArray &codigo, const QByteArray &corpo = QByteArray("corpo"),
                      const QByteArray &fonte = QByteArray("9"));
QByteArray serializada(const QByteArray &codigo, const QByteArray &corpo = QByteArray("corpo"));
// Mesma mensagem com o último byte do corpo trocado: falha na palavra de verificação.
QByteArray comCorpoCorrompido(const QByteArray &codigo);
// Mensagem completa cujo cabeçalho é recusado (versão errada).
QByteArray comVersaoErrada(const QByteArray &codigo);

#endif
