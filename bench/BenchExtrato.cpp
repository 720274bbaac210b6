// Extrato do CF-e: leitura, diagramação e PDF de uma venda, ao lado do mesmo texto escrito num
// PDF sem diagramação nenhuma (as linhas prontas, uma fonte, quebra de página), na mesma execução.
#include "LeitorDeCFe.h"
#include "MontadorDoExtrato.h"
#include "PintorDoExtrato.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

// Uma chave com o dígito verificador certo: o leitor confere o dígito.
const QString chaveValida = QStringLiteral("35261261099008000141599000040190000421234568");

QByteArray vendaCom(int itens)
{
    QString det;
    for (int i = 1; i <= itens; ++i)
        det += QStringLiteral("<det nItem=\"%1\"><prod><cProd>789100031%2</cProd><xProd>Produto de exemplo número %1 "
                              "com descrição comprida</xProd><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>4.99</vUnCom>"
                              "<vProd>9.98</vProd><vDesc>0.98</vDesc><vItem>9.00</vItem></prod>"
                              "<imposto><vItem12741>1.35</vItem12741></imposto></det>")
                   .arg(i)
                   .arg(i, 4, 10, QLatin1Char('0'));
    const QString assinatura = QString::fromLatin1(QByteArray(256, '\x5a').toBase64());
    return QStringLiteral("<CFe><infCFe Id=\"CFe%1\" versaoDadosEnt=\"0.08\"><ide><nserieSAT>900004019</nserieSAT>"
                          "<nCFe>000042</nCFe><dEmi>20261213</dEmi><hEmi>143555</hEmi><tpAmb>2</tpAmb>"
                          "<assinaturaQRCODE>%2</assinaturaQRCODE></ide><emit><CNPJ>61099008000141</CNPJ>"
                          "<xNome>Comércio de Alimentos Exemplo Ltda</xNome><xFant>Mercado Exemplo</xFant>"
                          "<enderEmit><xLgr>Rua das Flores</xLgr><nro>123</nro><xBairro>Centro</xBairro>"
                          "<xMun>São Paulo</xMun><CEP>01001000</CEP></enderEmit><IE>111111111111</IE></emit>"
                          "<dest><CPF>12345678909</CPF></dest>%3<total><ICMSTot><vProd>%4</vProd></ICMSTot>"
                          "<vCFe>%5</vCFe></total><pgto><MP><cMP>01</cMP><vMP>%5</vMP></MP><vTroco>0.00</vTroco>"
                          "</pgto></infCFe></CFe>")
        .arg(chaveValida, assinatura, det)
        .arg(itens * 9.98, 0, 'f', 2)
        .arg(itens * 9.0, 0, 'f', 2)
        .toUtf8();
}

// O extrato inteiro: XML lido, diagramado e desenhado num PDF em memória.
void EXTRATO_pdf(benchmark::State &state)
{
    const QByteArray xml = vendaCom(int(state.range(0)));
    for (auto _ : state) {
        CFeDoExtrato cfe;
        QString erro;
        if (!LeitorDeCFe::le(xml, &cfe, &erro))
            state.SkipWithError(qPrintable(erro));
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&pdf);
        PintorDoExtrato::pinta(&escritor, MontadorDoExtrato::monta(cfe, DiagramacaoDoExtrato::Papel::Mm80));
        benchmark::DoNotOptimize(pdf.size());
    }
}

// Base: as mesmas linhas de texto, já prontas, escritas num PDF com uma fonte só, uma linha
// abaixo da outra e página nova quando enche; sem leitura, diagramação nem códigos.
void BASE_textoSemDiagramacao(benchmark::State &state)
{
    CFeDoExtrato cfe;
    QString erro;
    LeitorDeCFe::le(vendaCom(int(state.range(0))), &cfe, &erro);
    QStringList linhas;
    for (const LinhaDoExtrato &linha : MontadorDoExtrato::monta(cfe, DiagramacaoDoExtrato::Papel::Mm80).linhas)
        linhas << linha.texto;
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&pdf);
        QPainter pintor(&escritor);
        QFont fonte(QStringLiteral("DejaVu Sans Mono"));
        fonte.setPointSizeF(7);
        pintor.setFont(fonte);
        const double altura = QFontMetricsF(fonte, &escritor).lineSpacing();
        double y = altura;
        for (const QString &linha : qAsConst(linhas)) {
            if (y > escritor.height()) {
                escritor.newPage();
                y = altura;
            }
            pintor.drawText(QPointF(0, y), linha);
            y += altura;
        }
        pintor.end();
        benchmark::DoNotOptimize(pdf.size());
    }
}

BENCHMARK(EXTRATO_pdf)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BASE_textoSemDiagramacao)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Sem janelas: as fontes do PDF vêm do plugin sem tela.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
