#include "SefazServerTest.h"

#include "EnderecosDasSondas.h"
#include "Loga.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

SefazServerTest::SefazServerTest(QObject *parent)
    : QObject(parent)
    , m_url(EnderecosDasSondas::configurados().urlSefaz)
{
    connect(this, &SefazServerTest::init, this, &SefazServerTest::reconnection);
    emit init();
}

void SefazServerTest::enviaRequisicao()
{
    m_ultimaResposta = m_networkManager->get(QNetworkRequest(QUrl(m_url)));
}

void SefazServerTest::on_requestFinished(QNetworkReply *reply)
{
    // O gerenciador não solta as respostas terminadas: com a janela aberta, seriam milhares por dia.
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        loga(1, QStringLiteral("SefazServerTest::on_requestFinished"), QStringLiteral("Success"));
        emit signalSefazServer(QStringLiteral("OK"));
        return;
    }
    const QString erro = reply->errorString();
    loga(1, QStringLiteral("SefazServerTest::on_requestFinished error"), erro);
    // Falha só no canal seguro: o servidor atendeu.
    emit signalSefazServer(erro.contains(QLatin1String("SSL")) ? QStringLiteral("OK") : QStringLiteral("Falha de Conexão!"));
    if (m_ultimaResposta && !m_ultimaResposta->isOpen())
        emit init();
}

void SefazServerTest::reconnection()
{
    if (m_networkManager) {
        disconnect(m_networkManager, &QNetworkAccessManager::finished, this, &SefazServerTest::on_requestFinished);
        loga(1, QStringLiteral("SefazServerTest::reconnection"), QStringLiteral("deleting m_networkManager"));
        // Mais tarde: este slot pode estar rodando dentro de um sinal do próprio gerenciador.
        // A resposta guardada vai junto com ele.
        m_networkManager->deleteLater();
        m_ultimaResposta = nullptr;
    }
    m_networkManager = new QNetworkAccessManager(this);
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &SefazServerTest::on_requestFinished);
}
