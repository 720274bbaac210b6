#include "ServicoEmTeste.h"

#include "ExportacoesDoDriver.h"
#include "PortaLivre.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// Bem mais que uma ida e volta (pouco mais de 100 ms), bem menos que a espera inteira. Numa
// máquina ocupada a ida e volta pode passar disso: a cada sondagem sem resposta o limite dobra,
// até o maior.
constexpr int tempoLimiteDaSondagemMs = 1000;
constexpr int maiorTempoLimiteDaSondagemMs = 8000;
// Tempo limite das chamadas dos testes: uma resposta perdida não prende o teste por um minuto.
constexpr int tempoLimitePadraoMs = 15000;
// Conexão recusada volta na hora: a pausa evita um laço sem respiro antes de o serviço escutar.
constexpr int pausaDepoisDeRecusaMs = 50;

} // namespace

ServicoEmTeste::ServicoEmTeste(const QString &portaSerial, quint16 portaDoStatus)
    : m_portaSerial(portaSerial.isEmpty() ? m_dir.filePath(QStringLiteral("equipamento")) : portaSerial)
    , m_porta(portaLivre())
    , m_portaDoStatus(portaDoStatus ? portaDoStatus : portaLivre())
    , m_processo(QStringLiteral("zuraduvuduz"))
{
}

bool ServicoEmTeste::inicia()
{
    return iniciaProcesso() && esperaAtender();
}

bool ServicoEmTeste::iniciaProcesso()
{
    const bool iniciou = m_processo.inicia({"--tcp-port", QString::number(m_porta), "--status-port",
                                            QString::number(m_portaDoStatus), "--serial-port", m_portaSerial,
                                            "--dir", m_dir.path()});
    qputenv("SAT_BRIDGE", "127.0.0.1:" + QByteArray::number(m_porta));
    return iniciou;
}

QString ServicoEmTeste::log() const
{
    QString tudo;
    const QDir dir(m_dir.path());
    for (const QString &nome : dir.entryList({QStringLiteral("peltra-*.log")}, QDir::Files, QDir::Name)) {
        QFile arquivo(dir.filePath(nome));
        if (arquivo.open(QIODevice::ReadOnly))
            tudo += QString::fromUtf8(arquivo.readAll());
    }
    return tudo;
}

void ServicoEmTeste::defineParametro(const QString &secao, const QString &chave, const QVariant &valor)
{
    QSettings ini(QDir(m_dir.path()).filePath(QStringLiteral("peltra.ini")), QSettings::IniFormat);
    ini.setValue(secao + QLatin1Char('/') + chave, valor);
}

bool ServicoEmTeste::esperaAtender(int prazoMs)
{
    const QDeadlineTimer prazo(prazoMs);
    int limite = tempoLimiteDaSondagemMs;
    bool atendeu = false;
    while (!atendeu && !prazo.hasExpired() && rodando()) {
        const int sessao = m_sessaoDeSondagem++;
        QDeadlineTimer pausa(pausaDepoisDeRecusaMs);
        const QDeadlineTimer sondagem(limite);
        defineTempoLimite(limite);
        // Uma resposta atrasada de sondagem anterior não conta: só a da própria sessão.
        const QList<QByteArray> campos = QByteArray(ConsultarSAT(sessao)).split('|');
        atendeu = campos.size() > 2 && campos.at(0).toInt() == sessao && campos.at(1) == "08000";
        if (!atendeu && sondagem.hasExpired())
            limite = qMin(2 * limite, maiorTempoLimiteDaSondagemMs);
        if (!atendeu && !pausa.hasExpired())
            QTest::qWait(int(pausa.remainingTime()));
    }
    defineTempoLimite(tempoLimitePadraoMs);
    return atendeu;
}

bool ServicoEmTeste::rodando()
{
    return m_processo.processo().state() == QProcess::Running;
}

qint64 ServicoEmTeste::pid()
{
    return m_processo.processo().processId();
}

void ServicoEmTeste::defineTempoLimite(int milissegundos)
{
    qputenv("SAT_TIMEOUT_MS", QByteArray::number(milissegundos));
}
