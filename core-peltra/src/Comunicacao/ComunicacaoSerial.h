#ifndef COMUNICACAOSERIAL_H
#define COMUNICACAOSERIAL_H

#include "IDeviceCom.h"
#include "IEnumeradorDePortas.h"
#include "RelatoDaBusca.h"

#include <QMutex>
#include <QTimer>
#include <QVector>

#include <memory>

class QSerialPort;

// Enlace com o equipamento pela porta serial USB: procura, abre, vigia e reabre a porta.
class ComunicacaoSerial : public IDeviceCom
{
    Q_OBJECT
public:
    // Sem enumerador, usa as portas do sistema.
    explicit ComunicacaoSerial(std::unique_ptr<IEnumeradorDePortas> enumerador = nullptr);
    ~ComunicacaoSerial() override;

    void defineVelocidade(int baud);
    // Usa esta porta (caminho, pode ser um link) em vez de procurar o equipamento.
    void definePortaFixa(const QString &caminho);

    void envia(const std::string &dados, QIODevice *conexao) override;
    void reiniciaConexao() override;

signals:
    void signal_envia(const std::string &dados, QIODevice *conexao);

private slots:
    void readSerial();
    void slot_envia(const std::string &dados, QIODevice *conexao);
    void timeoutAbrirCanal();
    void timeoutVerificaSerial();

private:
    struct PortaConhecida
    {
        QString localizacao;
        quint64 ultimoUso;
    };

    void iniciaSerial();
    QString buscaPorta();
    void abreCanal();
    void fechaCanal();
    bool portaPresente() const;
    void iniciaTimerDeAbertura();
    QString nomeParaLog() const;

    QSerialPort *m_porta = nullptr;
    bool m_aberturaPendente = false;
    bool m_criacaoPendente = true;
    QTimer m_timerAbertura;
    int m_intervaloAbertura = 500;
    QString m_nomePorta;
    int m_velocidade = 0;
    QTimer m_timerVerificacao;
    bool m_canalOk = false;
    QVector<PortaConhecida> m_portasConhecidas;
    quint64 m_contadorDeUso = 0;
    QMutex m_mutex;

    QString m_portaFixa;
    std::unique_ptr<IEnumeradorDePortas> m_enumerador;
    RelatoDaBusca m_relato;
};

#endif
