/*
 * Sets up the emulator once, with activation and signature binding, then emits a sale and its
 * cancellation through the driver library and checks the extract printed from each returned CF-e.
 * Each extract is laid out for 80 mm paper and painted to a PDF, and the barcodes read back from
 * that PDF are compared with values rebuilt from the response fields. The same layout is also
 * turned into thermal-printer commands, which must end with a cut, carry the same QR codes in
 * order and show the total. The cancellation case needs the sale made just before it in the same
 * method.
 */
#include "TesteExtratoNaCadeia.h"

#include "DadosDeTeste.h"
#include "DriverSefaz.h"
#include "EscPosDoExtrato.h"
#include "LeitorDeCFe.h"
#include "LeituraDaResposta.h"
#include "LeituraDeCodigos.h"
#include "LeituraDeEscPos.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"
#include "VendaDeTeste.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

using namespace DadosDeTeste;

namespace {

constexpr int ufDeSaoPaulo = 35;

DriverSefaz &driver()
{
    return CadeiaEmTeste::driver();
}

// Campos de uma resposta com sucesso; vazio (e o teste falha) quando o código não é o esperado.
QStringList resposta(const QByteArray &bytes, const QString &codigo)
{
    // value() gives an empty string for a missing field, so an empty or short response fails the
    // comparison instead of reading past the list; only the first 300 bytes are logged.
    const QStringList campos = LeituraDaResposta::campos(QString::fromUtf8(bytes));
    if (campos.value(1) != codigo) {
        qWarning("resposta inesperada: %s", bytes.left(300).constData());
        return {};
    }
    return campos;
}

// O QR code do CF-e de uma resposta: chave sem "CFe" | carimbo | total | consumidor | a sua assinatura.
QString qrDaResposta(const QStringList &campos)
{
    // The key in field 8 carries a three-letter "CFe" prefix that mid(3) drops, so a key "CFe35…"
    // enters the QR text as "35…"; the other four fields go in as they came.
    return QStringList{campos.at(8).mid(3), campos.at(7), campos.at(9), campos.at(10), campos.at(11)}.join(QLatin1Char('|'));
}

} // namespace

void TesteExtratoNaCadeia::initTestCase()
{
    m_cadeia = std::make_unique<CadeiaEmTeste>();
    QVERIFY2(m_cadeia->inicia(), qPrintable(m_cadeia->diagnostico()));
    const QByteArray codigoDeAtivacao = codigo().toUtf8();
    // Activation has to be accepted before the signature can be bound, and both happen once for
    // the whole test case, so the sale below runs on an activated, bound module.
    QVERIFY(!resposta(driver().AtivarSAT(1, 1, codigoDeAtivacao, cnpjContribuinte().toUtf8(), ufDeSaoPaulo),
                      QStringLiteral("04000"))
                 .isEmpty());
    QVERIFY(!resposta(driver().AssociarAssinatura(2, codigoDeAtivacao, (cnpjSoftwareHouse() + cnpjContribuinte()).toUtf8(),
                                                  assinaturaAC().toUtf8()),
                      QStringLiteral("13000"))
                 .isEmpty());
}

void TesteExtratoNaCadeia::cleanupTestCase()
{
    m_cadeia.reset();
}

void TesteExtratoNaCadeia::vendaECancelamentoDoEmulador()
{
    const QByteArray codigoDeAtivacao = codigo().toUtf8();
    const QStringList venda = resposta(driver().EnviarDadosVenda(3, codigoDeAtivacao, VendaDeTeste().xml()),
                                       QStringLiteral("06000"));
    QVERIFY(!venda.isEmpty());
    // The key keeps its "CFe" prefix here because it is passed both to the library call and into
    // the cancellation XML.
    const QByteArray chaveDaVenda = venda.at(8).toLatin1();
    const QStringList cancelamento =
        resposta(driver().CancelarUltimaVenda(4, codigoDeAtivacao, chaveDaVenda,
                                              CancelamentoDeTeste(QString::fromLatin1(chaveDaVenda)).xml()),
                 QStringLiteral("07000"));
    QVERIFY(!cancelamento.isEmpty());

    // A venda cancelada leva, no extrato do cancelamento, a data e a assinatura da própria venda.
    const struct
    {
        const char *nome;
        QString base64;
        QStringList qrCodes;
        QStringList chaves;
    } casos[] = {
        {"venda", venda.at(6), {qrDaResposta(venda)}, {venda.at(8).mid(3)}},
        {"cancelamento",
         cancelamento.at(6),
         {qrDaResposta(venda), qrDaResposta(cancelamento)},
         {venda.at(8).mid(3), cancelamento.at(8).mid(3)}},
    };
    for (const auto &caso : casos) {
        CFeDoExtrato cfe;
        QString erro;
        // O campo da resposta vai como veio, em base64.
        QVERIFY2(LeitorDeCFe::le(caso.base64.toLatin1(), &cfe, &erro), qPrintable(erro));
        // A cancellation extract needs the sale's own base64 CF-e read into the same cfe before it
        // can be laid out.
        if (cfe.tipo == CFeDoExtrato::Tipo::Cancelamento)
            QVERIFY2(LeitorDeCFe::leVendaCancelada(venda.at(6).toLatin1(), &cfe, &erro), qPrintable(erro));
        const DiagramacaoDoExtrato extrato = MontadorDoExtrato::monta(cfe, DiagramacaoDoExtrato::Papel::Mm80);

        const QString pdf = m_dir.filePath(QLatin1String(caso.nome) + QStringLiteral(".pdf"));
        {
            QPdfWriter escritor(pdf);
            QVERIFY(PintorDoExtrato::pinta(&escritor, extrato));
        }
        QStringList esperados;
        for (const QString &qr : caso.qrCodes)
            esperados << QStringLiteral("QR-Code:") + qr;
        for (const QString &chave : caso.chaves)
            esperados << QStringLiteral("CODE-128:") + chave;
        // Both lists are sorted because the order of codes read from the PDF does not matter; the
        // command comparison below is unsorted, so there the QR order must match.
        esperados.sort();
        QStringList lidos = LeituraDeCodigos::doPdf(pdf, &erro);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        lidos.sort();
        QCOMPARE(lidos, esperados);

        const LeituraDeEscPos escPos = LeituraDeEscPos::de(EscPosDoExtrato::gera(extrato, PaginaDeCodigo()));
        QVERIFY2(escPos.erro.isEmpty(), qPrintable(escPos.erro));
        QVERIFY(escPos.terminaComCorte);
        QStringList qrDoEscPos;
        for (const QByteArray &qr : escPos.qrCodes)
            qrDoEscPos << QString::fromLatin1(qr);
        QCOMPARE(qrDoEscPos, caso.qrCodes);
        // Both documents must show the same total of 13,00; the pattern accepts any run of
        // whitespace between the label and the value.
        QVERIFY(escPos.texto().contains(QRegularExpression(QStringLiteral("TOTAL R\\$\\s+13,00"))));
    }
}
