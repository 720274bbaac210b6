#ifndef LOGDEBUG_H
#define LOGDEBUG_H

#include "ILogDebug.h"
#include "PerfilDeExecucao.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QStringList>

#include <atomic>

class EventLoopThread;

// O logger do processo: uma linha numerada por chamada, no arquivo diário.
// Também captura as mensagens do Qt (qDebug, qWarning, qFatal...).
class LogDebug : public ILogDebug
{
    Q_OBJECT
public:
    explicit LogDebug(const PerfilDeExecucao &perfil);
    ~LogDebug() override;

    void insereLog(int nivel, const QString &contexto, const QString &mensagem) override;

    // Passa a gravar numa thread própria; chamado uma vez, no fim da partida do serviço.
    void moveParaThreadPropria();
    // Guarda os arquivos diários dos últimos `dias` dias (hoje incluído) e apaga já os mais velhos;
    // a cada troca de dia apaga de novo. Zero ou menos guarda todos.
    void defineDiasGuardados(int dias);

    QString caminhoArquivoAtual();

signals:
    void signal_grava(QString msg);

protected:
    // Relógio local; os testes o substituem para atravessar a meia-noite.
    virtual QDateTime agora() const;
    QMutex &mutex() { return m_mutex; }

private slots:
    void slot_grava(QString msg);

private:
    QString montaLinha(int nivel, const QString &contexto, const QString &mensagem, bool obteveMutex);
    QString caminhoDoDia(const QDate &dia) const;
    QString caminhoComMutex(bool *mudouODia);
    static void gravaNoArquivo(const QString &caminho, const QString &linha);
    void removeArquivosAntigos();

    EventLoopThread *m_threadPropria = nullptr;
    // A única trava do logger; nenhuma outra é tomada enquanto ela está presa.
    QMutex m_mutex;
    QStringList m_nomesDosNiveis;
    QAtomicInt m_contadorDeLinhas = 0;

    // Sob m_mutex: o caminho só é refeito quando a data muda.
    QDate m_dataDoArquivo;
    QString m_caminhoArquivo;
    std::atomic<int> m_diasGuardados{0};

    int m_quantidadeDeNiveis = 6;
    std::atomic<bool> m_emThreadPropria{false};
    PerfilDeExecucao m_perfil;
    // Lido uma vez, na construção: no serviço vem de um dado sob trava própria.
    const QString m_diretorio;
};

#endif
