#ifndef SERVICOEMTESTE_H
#define SERVICOEMTESTE_H

#include "ProcessoDoProjeto.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// O zuraduvuduz como processo, numa porta livre de 127.0.0.1, ligado a uma porta serial e mandando
// os relatórios de status a uma porta; a biblioteca do driver deste processo aponta para ele
// (SAT_BRIDGE). Sem porta serial dada, ele usa um caminho no próprio diretório, que o teste liga
// ao equipamento quando quiser; sem porta de status, uma livre. Termina com o objeto.
class ServicoEmTeste
{
public:
    explicit ServicoEmTeste(const QString &portaSerial = QString(), quint16 portaDoStatus = 0);

    // Grava um parâmetro no peltra.ini do serviço; vale para o próximo inicia().
    void defineParametro(const QString &secao, const QString &chave, const QVariant &valor);

    // Verdadeiro quando o serviço já leva pedidos ao equipamento e traz as respostas.
    bool inicia();
    // Só sobe o processo, sem esperar o equipamento.
    bool iniciaProcesso();
    void defineAmbiente(const QString &nome, const QString &valor) { m_processo.defineAmbiente(nome, valor); }
    // Onde ficam o log e o peltra.ini.
    QString diretorio() const { return m_dir.path(); }
    // O que o serviço gravou até agora nos seus arquivos de log.
    QString log() const;
    // Enquanto a porta serial não abre, o serviço perde os pedidos: repete uma consulta com tempo
    // limite curto até a resposta com a sessão dela.
    bool esperaAtender(int prazoMs = 60000);

    quint16 porta() const { return m_porta; }
    quint16 portaDoStatus() const { return m_portaDoStatus; }
    QString portaSerial() const { return m_portaSerial; }
    bool rodando();
    qint64 pid();
    int termina() { return m_processo.termina(); }
    QString diagnostico() { return m_processo.saidaDeErro(); }
    ProcessoDoProjeto &processo() { return m_processo; }

    // O tempo limite das chamadas da biblioteca, lido por ela a cada chamada.
    static void defineTempoLimite(int milissegundos);

private:
    QTemporaryDir m_dir;
    QString m_portaSerial;
    quint16 m_porta;
    quint16 m_portaDoStatus;
    ProcessoDoProjeto m_processo;
    int m_sessaoDeSondagem = 900000;
};

#endif
