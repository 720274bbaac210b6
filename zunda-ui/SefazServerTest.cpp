#include "SefazServerTest.h"

#include "EnderecosDasSondas.h"
#include "Loga.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

namespace {

const char *const propriedadeDosErros = "errosDoCertificado";

// Os motivos que o canal seguro deu, guardados na própria resposta até ela terminar.
void anotaErrosDoCertificado(QNetworkReply *reply, const QList<QSslError> &erros)
{
    QStringList textos;
    for (const QSslError &erro : erros)
        textos << erro.errorString();
    reply->setProperty(propriedadeDosErros, textos.join(QStringLiteral("; ")));
}

} // namespace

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
    // Falha só no canal seguro: o servidor atendeu, e a Sefaz conta como alcançável. O código do erro
    // decide, não o texto, que muda com a tradução. A linha seguinte diz no log o mesmo que o rótulo.
    const bool servidorAtendeu = reply->error() == QNetworkReply::SslHandshakeFailedError;
    if (servidorAtendeu) {
        const QString motivo = reply->property(propriedadeDosErros).toString();
        loga(1, QStringLiteral("SefazServerTest::on_requestFinished"),
             QStringLiteral("Serviço Sefaz alcançável (OK): o servidor respondeu e só o canal seguro foi recusado%1")
                 .arg(motivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(motivo)));
    }
    emit signalSefazServer(servidorAtendeu ? QStringLiteral("OK") : QStringLiteral("Falha de Conexão!"));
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
    connect(m_networkManager, &QNetworkAccessManager::sslErrors, this, &anotaErrosDoCertificado);
}
