#include "TesteExtrato.h"

#include "DadosDoExtrato.h"
#include "EscPosDoExtrato.h"
#include "LeitorDeCFe.h"
#include "LeituraDeCodigos.h"
#include "LeituraDeEscPos.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"
#include "ProcessoDoProjeto.h"
#include "TextoDoExtrato.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace DadosDoExtrato;
using Papel = DiagramacaoDoExtrato::Papel;

Q_DECLARE_METATYPE(DiagramacaoDoExtrato::Papel)

namespace {

DiagramacaoDoExtrato diagramacao(const QByteArray &xml, Papel papel)
{
    CFeDoExtrato cfe;
    QString erro;
    if (!LeitorDeCFe::le(xml, &cfe, &erro))
        qWarning("CF-e recusado: %s", qPrintable(erro));
    return MontadorDoExtrato::monta(cfe, papel);
}

bool gravaPdf(const DiagramacaoDoExtrato &diagramacao, const QString &caminho)
{
    QPdfWriter pdf(caminho);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    return PintorDoExtrato::pinta(&pdf, diagramacao);
}

QStringList ordenada(QStringList lista)
{
    lista.sort();
    return lista;
}

// Os textos de todas as linhas, sem espaço nenhum: o que a diagramação quebrou volta a se juntar.
QString textoSemEspacos(const DiagramacaoDoExtrato &diagramacao)
{
    QString texto;
    for (const LinhaDoExtrato &linha : diagramacao.linhas)
        texto += linha.texto;
    return texto.remove(QRegularExpression(QStringLiteral("\\s")));
}

QString colunasExcedidas(const LeituraDeEscPos &lido, Papel papel)
{
    for (const LeituraDeEscPos::Linha &linha : lido.linhas)
        if (linha.texto.size() > DiagramacaoDoExtrato::colunas(papel, linha.condensada))
            return QString::fromLatin1(linha.texto);
    return QString();
}

} // namespace

void TesteExtrato::codigosNoPdf_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Papel>("papel");
    QTest::addColumn<QStringList>("codigos");
    const QString qr = QStringLiteral("QR-Code:");
    const QString barras = QStringLiteral("CODE-128:");
    QTest::newRow("venda em 80 mm") << venda() << Papel::Mm80 << QStringList{qr + qrDaVenda(), barras + chaveDaVenda()};
    // Na bobina estreita a chave vai em dois códigos de 22 algarismos.
    QTest::newRow("venda em 58 mm") << venda() << Papel::Mm58
                                    << QStringList{qr + qrDaVenda(), barras + chaveDaVenda().left(22),
                                                   barras + chaveDaVenda().mid(22)};
    QTest::newRow("cancelamento em 80 mm")
        << cancelamento() << Papel::Mm80
        << QStringList{qr + qrDaVendaCancelada(), qr + qrDoCancelamento(), barras + chaveDaVenda(),
                       barras + chaveDoCancelamento()};
}

void TesteExtrato::codigosNoPdf()
{
    QFETCH(QByteArray, xml);
    QFETCH(Papel, papel);
    QFETCH(QStringList, codigos);
    const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    QVERIFY(gravaPdf(diagramacao(xml, papel), pdf));
    QString erro;
    const QStringList lidos = LeituraDeCodigos::doPdf(pdf, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QCOMPARE(ordenada(lidos), ordenada(codigos));
}

void TesteExtrato::escPos_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Papel>("papel");
    QTest::addColumn<int>("tabela");
    QTest::addColumn<QVector<QByteArray>>("qrCodes");
    QTest::addColumn<QVector<QByteArray>>("barras");
    QTest::addColumn<QStringList>("linhas");
    const QByteArray chave = chaveDaVenda().toLatin1();
    const QStringList totaisDaVenda = {
        QStringLiteral("Total bruto de itens\\s+71,49"),
        QStringLiteral("Total de descontos sobre item\\s+-2,94"),
        QStringLiteral("Total de acréscimos sobre item\\s+\\+1,20"),
        QStringLiteral("Desconto sobre subtotal\\s+-0,75"),
        QStringLiteral("TOTAL R\\$\\s+69,00"),
        QStringLiteral("Dinheiro\\s+20,00"),
        QStringLiteral("Cartão de Crédito\\s+30,00"),
        QStringLiteral("Cartão de Débito\\s+25,00"),
        QStringLiteral("Troco R\\$\\s+6,00"),
        QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT"),
        // O travessão da descrição não existe na página: vira "?" e o extrato avisa.
        QStringLiteral("500g\\s+\\?\\s+embalagem\\s+a\\s+vácuo"),
        QStringLiteral("\\(\\?\\) 1 caractere\\(s\\)\\s+sem\\s+equivalente"),
    };
    QTest::newRow("venda, 80 mm, CP850")
        << venda() << Papel::Mm80 << int(PaginaDeCodigo::Tabela::Cp850)
        << QVector<QByteArray>{qrDaVenda().toLatin1()} << QVector<QByteArray>{chave} << totaisDaVenda;
    QTest::newRow("venda, 58 mm, CP860")
        << venda() << Papel::Mm58 << int(PaginaDeCodigo::Tabela::Cp860)
        << QVector<QByteArray>{qrDaVenda().toLatin1()} << QVector<QByteArray>{chave.left(22), chave.mid(22)}
        << totaisDaVenda;
    QTest::newRow("cancelamento, 58 mm, CP850")
        << cancelamento() << Papel::Mm58 << int(PaginaDeCodigo::Tabela::Cp850)
        << QVector<QByteArray>{qrDaVendaCancelada().toLatin1(), qrDoCancelamento().toLatin1()}
        << QVector<QByteArray>{chave.left(22), chave.mid(22), chaveDoCancelamento().toLatin1().left(22),
                               chaveDoCancelamento().toLatin1().mid(22)}
        << QStringList{QStringLiteral("CANCELAMENTO"), QStringLiteral("TOTAL R\\$\\s+69,00"),
                       QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO")};
}

void TesteExtrato::escPos()
{
    QFETCH(QByteArray, xml);
    QFETCH(Papel, papel);
    QFETCH(int, tabela);
    QFETCH(QVector<QByteArray>, qrCodes);
    QFETCH(QVector<QByteArray>, barras);
    QFETCH(QStringList, linhas);
    const PaginaDeCodigo pagina{PaginaDeCodigo::Tabela(tabela)};
    const LeituraDeEscPos lido = LeituraDeEscPos::de(EscPosDoExtrato::gera(diagramacao(xml, papel), pagina));
    QVERIFY2(lido.erro.isEmpty(), qPrintable(lido.erro));
    QCOMPARE(lido.paginaDeCodigo, pagina.numeroNaImpressora());
    QCOMPARE(lido.qrCodes, qrCodes);
    QCOMPARE(lido.code128, barras);
    QVERIFY(lido.terminaComCorte);
    QCOMPARE(colunasExcedidas(lido, papel), QString());
    const QString texto = lido.texto();
    for (const QString &linha : linhas)
        QVERIFY2(texto.contains(QRegularExpression(linha)), qPrintable(linha + QStringLiteral(" em:\n") + texto));
}

void TesteExtrato::cfeRecusado_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("erro");
    const QString xml = QString::fromUtf8(venda());
    auto semOElemento = [&xml](const QString &elemento) {
        return QString(xml).remove(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(elemento))).toUtf8();
    };
    const QString chave = chaveDaVenda();
    QString digitoErrado = chave;
    digitoErrado[43] = QLatin1Char(chave.at(43) == QLatin1Char('9') ? '0' : '9');

    QTest::newRow("vazio") << QByteArray("  \n") << QStringLiteral("Arquivo vazio");
    QTest::newRow("texto") << QByteArray("isto não é um CF-e") << QStringLiteral("não é XML");
    QTest::newRow("XML truncado") << venda().left(400) << QStringLiteral("XML mal formado (linha");
    QTest::newRow("outra raiz") << QByteArray("<NFe><infNFe/></NFe>") << QStringLiteral("a raiz é <NFe>");
    QTest::newRow("sem Id") << QString(xml).replace(QStringLiteral("Id=\"CFe") + chave + QLatin1Char('"'), QString()).toUtf8()
                            << QStringLiteral("ausente: infCFe/@Id");
    QTest::newRow("chave curta") << QString(xml).replace(chave, chave.left(40)).toUtf8()
                                 << QStringLiteral("Chave de acesso inválida em infCFe/@Id");
    QTest::newRow("dígito verificador errado")
        << QString(xml).replace(chave, digitoErrado).toUtf8() << QStringLiteral("Dígito verificador da chave");
    QTest::newRow("sem nCFe") << semOElemento(QStringLiteral("nCFe")) << QStringLiteral("ausente: infCFe/ide/nCFe");
    QTest::newRow("sem vCFe") << semOElemento(QStringLiteral("vCFe")) << QStringLiteral("ausente: infCFe/total/vCFe");
    QTest::newRow("sem assinaturaQRCODE")
        << semOElemento(QStringLiteral("assinaturaQRCODE")) << QStringLiteral("ausente: infCFe/ide/assinaturaQRCODE");
    QTest::newRow("data fora do formato")
        << QString(xml).replace(QStringLiteral("20261213"), QStringLiteral("13/12/26")).toUtf8()
        << QStringLiteral("fora do formato");
    QTest::newRow("cancelamento sem chCanc")
        << QString::fromUtf8(cancelamento()).remove(QRegularExpression(QStringLiteral("chCanc=\"[^\"]*\""))).toUtf8()
        << QStringLiteral("ausente: infCFe/@chCanc");
}

void TesteExtrato::cfeRecusado()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, erro);
    CFeDoExtrato cfe;
    QString motivo;
    QVERIFY(!LeitorDeCFe::le(xml, &cfe, &motivo));
    QVERIFY2(motivo.contains(erro), qPrintable(motivo));
}

// Como o campo da resposta do equipamento traz o CF-e.
void TesteExtrato::cfeEmBase64()
{
    CFeDoExtrato cfe;
    QString erro;
    QVERIFY2(LeitorDeCFe::le(venda().toBase64(), &cfe, &erro), qPrintable(erro));
    QCOMPARE(cfe.documento.chave, chaveDaVenda());
    QCOMPARE(cfe.itens.size(), 3);
}

// 500 itens, descrições de 120 caracteres com e sem espaço, escritas fora do latim e um meio de
// pagamento desconhecido: tudo aparece, nada passa da largura da bobina.
void TesteExtrato::vendaGrandeEEstranha()
{
    const QString semEspaco = QStringLiteral("ABCDEFGHIJ").repeated(12);
    const QString comEspacos = QStringLiteral("Descrição muito comprida ").repeated(5).left(120);
    const QString outrasEscritas = QStringLiteral("Чай 绿茶 🍵 Ελληνικά ĳ ŝ");
    QString itens;
    QStringList descricoes;
    for (int i = 1; i <= 500; ++i) {
        const QString descricao = (i % 3 == 0 ? semEspaco : i % 3 == 1 ? comEspacos : outrasEscritas)
                                  + QString::number(i);
        descricoes << descricao;
        itens += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><xProd>%2</xProd><uCom>UN</uCom>"
                                "<qCom>1.0000</qCom><vUnCom>1.00</vUnCom><vItem>1.00</vItem></prod></det>")
                     .arg(i)
                     .arg(descricao);
    }
    QString xml = QString::fromUtf8(venda());
    xml.remove(QRegularExpression(QStringLiteral("<det .*</det>"), QRegularExpression::DotMatchesEverythingOption));
    xml.replace(QStringLiteral("<total>"), itens + QStringLiteral("<total>"));
    xml.replace(QStringLiteral("<cMP>04</cMP>"), QStringLiteral("<cMP>17</cMP>"));

    for (const Papel papel : {Papel::Mm80, Papel::Mm58}) {
        const DiagramacaoDoExtrato extrato = diagramacao(xml.toUtf8(), papel);
        const QString texto = textoSemEspacos(extrato);
        for (const QString &descricao : qAsConst(descricoes))
            QVERIFY2(texto.contains(QString(descricao).remove(QLatin1Char(' '))), qPrintable(descricao));
        QVERIFY(texto.contains(QStringLiteral("Outros(17)")));

        const LeituraDeEscPos lido = LeituraDeEscPos::de(EscPosDoExtrato::gera(extrato, PaginaDeCodigo()));
        QVERIFY2(lido.erro.isEmpty(), qPrintable(lido.erro));
        QCOMPARE(colunasExcedidas(lido, papel), QString());
        QVERIFY(lido.texto().contains(QRegularExpression(QStringLiteral("caractere\\(s\\) sem\\s+equivalente\\s+em\\s+CP850"))));
        // "ŝ" perde só o acento; o que não tem letra base vira "?".
        QVERIFY(lido.texto().contains(QStringLiteral("ĳ s")) || lido.texto().contains(QStringLiteral("? s")));
        QCOMPARE(lido.qrCodes, QVector<QByteArray>{qrDaVenda().toLatin1()});
    }

    const QString pdf = m_dir.filePath(QStringLiteral("grande.pdf"));
    QVERIFY(gravaPdf(diagramacao(xml.toUtf8(), Papel::Mm80), pdf));
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(pdfinfo.waitForFinished(60000));
    const QRegularExpressionMatch paginas =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(pdfinfo.readAllStandardOutput()));
    QVERIFY(paginas.hasMatch());
    QVERIFY2(paginas.captured(1).toInt() > 10, qPrintable(paginas.captured(1)));
}

// Uma assinatura que não cabe no QR code de correção M sai no de correção L, também na térmica;
// a que não cabe em nenhum deixa no extrato o aviso do código que faltou.
void TesteExtrato::assinaturaLonga()
{
    const auto comAssinatura = [](int tamanho) {
        return QString::fromUtf8(venda())
            .replace(assinaturaDaVenda(), QString(tamanho, QLatin1Char('a')))
            .toUtf8();
    };
    const LeituraDeEscPos cabeNoL =
        LeituraDeEscPos::de(EscPosDoExtrato::gera(diagramacao(comAssinatura(2500), Papel::Mm80), PaginaDeCodigo()));
    QCOMPARE(cabeNoL.qrCodes.size(), 1);
    QVERIFY(cabeNoL.qrCodes.first().endsWith(QByteArray(2500, 'a')));
    QVERIFY(cabeNoL.niveisDoQrCode == QVector<char>{'0'});

    const DiagramacaoDoExtrato naoCabe = diagramacao(comAssinatura(5000), Papel::Mm80);
    QVERIFY(textoSemEspacos(naoCabe).contains(QStringLiteral("[códigonãogerado:")));
    QVERIFY(LeituraDeEscPos::de(EscPosDoExtrato::gera(naoCabe, PaginaDeCodigo())).qrCodes.isEmpty());
}

void TesteExtrato::valores_data()
{
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("milhar") << TextoDoExtrato::valor(QStringLiteral("1234567.89")) << QStringLiteral("1.234.567,89");
    QTest::newRow("três casas") << TextoDoExtrato::valor(QStringLiteral("1.335")) << QStringLiteral("1,335");
    QTest::newRow("não numérico") << TextoDoExtrato::valor(QStringLiteral("1,2x")) << QStringLiteral("1,2x");
    QTest::newRow("quantidade inteira") << TextoDoExtrato::quantidade(QStringLiteral("100.0000")) << QStringLiteral("100");
    QTest::newRow("quantidade fracionária") << TextoDoExtrato::quantidade(QStringLiteral("0.7500")) << QStringLiteral("0,75");
    QTest::newRow("CPF") << TextoDoExtrato::documento(QStringLiteral("12345678909")) << QStringLiteral("123.456.789-09");
    QTest::newRow("CNPJ") << TextoDoExtrato::documento(QStringLiteral("11222333000181"))
                          << QStringLiteral("11.222.333/0001-81");
    QTest::newRow("chave") << TextoDoExtrato::chaveEmGrupos(chaveDaVenda())
                           << QStringLiteral("3526 1261 0990 0800 0141 5990 0004 0190 0004 2123 4568");
    QTest::newRow("pagamento desconhecido") << TextoDoExtrato::nomeDoPagamento(QStringLiteral("17"))
                                            << QStringLiteral("Outros (17)");
}

void TesteExtrato::valores()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

void TesteExtrato::programa_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");
    const QString venda = QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/venda-008.xml");
    const QString pdf = m_dir.filePath(QStringLiteral("programa.pdf"));
    QTest::newRow("ajuda") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Uso: extrato-cfe");
    QTest::newRow("sem arquivo") << QStringList{QStringLiteral("--pdf"), pdf} << 2 << QStringLiteral("falta o arquivo");
    QTest::newRow("sem saída") << QStringList{venda} << 2 << QStringLiteral("nada a fazer");
    QTest::newRow("largura errada") << QStringList{venda, QStringLiteral("--pdf"), pdf, QStringLiteral("--largura"),
                                                   QStringLiteral("76")}
                                    << 2 << QStringLiteral("largura de papel \"76\"");
    QTest::newRow("opção desconhecida") << QStringList{venda, QStringLiteral("--cor")} << 2
                                        << QStringLiteral("opção desconhecida: --cor");
    QTest::newRow("arquivo inexistente") << QStringList{m_dir.filePath(QStringLiteral("nao-ha.xml")),
                                                        QStringLiteral("--pdf"), pdf}
                                         << 1 << QStringLiteral("não foi possível ler");
    QTest::newRow("não é CF-e") << QStringList{QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/../TesteExtrato.h"),
                                               QStringLiteral("--pdf"), pdf}
                                << 1 << QStringLiteral("não é XML");
    QTest::newRow("destino impossível") << QStringList{venda, QStringLiteral("--escpos"),
                                                       m_dir.filePath(QStringLiteral("nao-ha/impressora"))}
                                        << 1 << QStringLiteral("não foi possível gravar em");
    QTest::newRow("PDF impossível") << QStringList{venda, QStringLiteral("--pdf"),
                                                   m_dir.filePath(QStringLiteral("nao-ha/extrato.pdf"))}
                                    << 1 << QStringLiteral("não foi possível gravar o PDF");
}

void TesteExtrato::programa()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);
    QProcess processo;
    processo.start(ProcessoDoProjeto::caminhoDe(QStringLiteral("extrato-cfe")), argumentos);
    QVERIFY(processo.waitForFinished(60000));
    const QString texto = QString::fromUtf8(processo.readAllStandardOutput() + processo.readAllStandardError());
    QCOMPARE(processo.exitCode(), saida);
    QVERIFY2(texto.contains(mensagem), qPrintable(texto));
}
