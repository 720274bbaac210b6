#ifndef TESTERECUPERACAODAVENDA_H
#define TESTERECUPERACAODAVENDA_H

#include "CadeiaEmTeste.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class LogDeTeste;

// A resposta de uma venda ou de um cancelamento que se perde na cadeia (a ponte para na janela em
// que o emulador já emitiu e segura a resposta; o emulador morre antes de emitir; a cadeia fica
// fora além do prazo). O zunda-cli e o diálogo de venda do Zunda recuperam a resposta pela sessão,
// dizem que nada foi emitido ou que o resultado é desconhecido, e nunca emitem duas vezes.
class TesteRecuperacaoDaVenda : public QObject
{
    Q_OBJECT
public:
    explicit TesteRecuperacaoDaVenda(LogDeTeste &log);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void respostaPerdida_data();
    void respostaPerdida();
    void dialogoDeVenda();

private:
    QString arquivo(const QString &nome) const { return m_dir.filePath(nome); }
    QJsonObject estado() const;
    int emitidos() const;
    QString respostaGuardada(int sessao) const;
    int chamadasRecebidas(const QString &funcao) const;

    LogDeTeste &m_log;
    std::unique_ptr<CadeiaEmTeste> m_cadeia;
    QTemporaryDir m_dir;
};

#endif
