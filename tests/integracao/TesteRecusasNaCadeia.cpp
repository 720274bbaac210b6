/*
 * Sends each broken document from the shared failure table through the full chain and checks the
 * rejection that comes back. It checks the return code, the rejection code and the message from
 * the rejection table with its (N) filled in. It also checks that the equipment log names the
 * element. initTestCase activates the equipment once for all rows, and each call takes the next
 * number from m_sessao, starting at 501. A valid sale and its cancellation close the suite by
 * checking acceptance.
 */
#include "TesteRecusasNaCadeia.h"

#include "DadosDeTeste.h"
#include "DocumentosComFalha.h"
#include "DriverSefaz.h"
#include "LeituraDaResposta.h"
#include "RejeicoesDoEquipamento.h"

#include <QtTest>

using namespace DadosDeTeste;
using namespace DocumentosComFalha;

namespace {

constexpr int ufDeSaoPaulo = 35;

DriverSefaz &driver()
{
    return CadeiaEmTeste::driver();
}

QStringList campos(const char *resposta)
{
    return LeituraDaResposta::campos(QString::fromUtf8(resposta));
}

} // namespace

void TesteRecusasNaCadeia::initTestCase()
{
    m_cadeia = std::make_unique<CadeiaEmTeste>();
    QVERIFY2(m_cadeia->inicia(), qPrintable(m_cadeia->diagnostico()));
    const QByteArray codigoDeAtivacao = codigo().toUtf8();
    QCOMPARE(campos(driver().AtivarSAT(1, 1, codigoDeAtivacao, cnpjContribuinte().toUtf8(), ufDeSaoPaulo)).value(1),
             QStringLiteral("04000"));
    QCOMPARE(campos(driver().AssociarAssinatura(2, codigoDeAtivacao, (cnpjSoftwareHouse() + cnpjContribuinte()).toUtf8(),
                                                assinaturaAC().toUtf8()))
                 .value(1),
             QStringLiteral("13000"));
}

void TesteRecusasNaCadeia::cleanupTestCase()
{
    m_cadeia.reset();
}

void TesteRecusasNaCadeia::recusaPorRegra_data()
{
    QTest::addColumn<Falha>("falha");
    for (const Falha &falha : falhas())
        QTest::newRow(qPrintable(falha.nome)) << falha;
}

void TesteRecusasNaCadeia::recusaPorRegra()
{
    QFETCH(Falha, falha);
    const QByteArray codigoDeAtivacao = codigo().toUtf8();
    const QByteArray xml = documento(falha);
    const QStringList resposta =
        falha.cancelamento
            ? campos(driver().CancelarUltimaVenda(++m_sessao, codigoDeAtivacao, chaveDoCancelamento().toLatin1(), xml))
            : campos(driver().EnviarDadosVenda(++m_sessao, codigoDeAtivacao, xml));
    // Sem código conhecido, é o esquema do equipamento que recusa: 1999.
    const QString esperado = falha.codigo.isEmpty() ? QStringLiteral("1999") : falha.codigo;
    // A cancellation is refused with 07007 and a sale with 06010, whatever the rule.
    QCOMPARE(resposta.value(1), falha.cancelamento ? QStringLiteral("07007") : QStringLiteral("06010"));
    QCOMPARE(resposta.value(2), esperado);
    QString mensagem = RejeicoesDoEquipamento::procura(esperado)->mensagem;
    // Fills (N) with the index between brackets. For example, elemento "det[2]/prod" gives
    // "2]/prod" and then "2"; an element without brackets gives an empty string.
    mensagem.replace(QStringLiteral("(N)"), falha.elemento.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0));
    QCOMPARE(resposta.value(3), QStringLiteral("Rejeição: ") + mensagem);

    // O log do equipamento diz qual elemento, na última rejeição (depois dela vem o próprio pedido do log).
    const QStringList log = campos(driver().ExtrairLogs(++m_sessao, codigoDeAtivacao));
    // Field 5 of the log reply is base64 text. Only its lines containing "|Rejeição " are kept.
    const QStringList rejeicoes = QString::fromUtf8(QByteArray::fromBase64(log.value(5).toLatin1()))
                                      .split(QLatin1Char('\n'))
                                      .filter(QStringLiteral("|Rejeição "));
    QVERIFY(!rejeicoes.isEmpty());
    // A rule with no element is matched only by code, as "Rejeição 1999: ".
    const QString onde = falha.elemento.isEmpty() ? QString() : falha.elemento + QStringLiteral(": ");
    QVERIFY2(rejeicoes.last().contains(QStringLiteral("Rejeição %1: %2").arg(esperado, onde)), qPrintable(rejeicoes.last()));
}

void TesteRecusasNaCadeia::vendaECancelamentoValidos()
{
    const QByteArray codigoDeAtivacao = codigo().toUtf8();
    const QStringList venda = campos(driver().EnviarDadosVenda(++m_sessao, codigoDeAtivacao, vendaValida()));
    QCOMPARE(venda.value(1), QStringLiteral("06000"));
    // Field 8 of the sale reply is the key of the emitted CF-e.
    const QString chave = venda.value(8);
    // The template's placeholder key is replaced by the one just emitted, so the cancellation
    // refers to the last sale.
    const QByteArray cancelamento = QString::fromUtf8(cancelamentoValido()).replace(chaveDoCancelamento(), chave).toUtf8();
    const QStringList cancelada =
        campos(driver().CancelarUltimaVenda(++m_sessao, codigoDeAtivacao, chave.toLatin1(), cancelamento));
    QCOMPARE(cancelada.value(1), QStringLiteral("07000"));
}
