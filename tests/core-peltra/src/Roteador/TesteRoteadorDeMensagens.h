/*
 * Declares the message router tests; each receives the test logger by reference and inspects its
 * entries for routing decisions.
 */
#ifndef TESTEROTEADORDEMENSAGENS_H
#define TESTEROTEADORDEMENSAGENS_H

#include <QObject>

class LogDeTeste;

class TesteRoteadorDeMensagens : public QObject
{
    Q_OBJECT
public:
    explicit TesteRoteadorDeMensagens(LogDeTeste &log) : m_log(log) {}

private slots:
    void init();
    void rotaExataVenceARotaGeral();
    void semRotaAMensagemSePerde();
    void segundoCadastroMantemOPrimeiro();
    void processadorNuloEhReportado();
    void variasThreadsChegamUmaDeCadaVezEmOrdem();

private:
    LogDeTeste &m_log;
};

#endif
