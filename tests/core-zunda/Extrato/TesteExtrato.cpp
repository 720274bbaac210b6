/*
 * Exercises the CF-e receipt pipeline end to end: LeitorDeCFe reads the XML, MontadorDoExtrato
 * lays it out for a paper width, and the layout is either painted to PDF and read back with
 * LeituraDeCodigos, or turned into printer commands by EscPosDoExtrato and parsed back with
 * LeituraDeEscPos. Each data-driven slot has a `_data` function that builds its rows, and the slot
 * fetches the columns in the same order. The command-line tests start zunda-cli as a child process
 * with its files under m_dir, then check the exit code, the messages and which outputs were or
 * were not written. The hostile-input test measures the child's CPU time and peak memory itself,
 * through wait4.
 */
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

#include <QElapsedTimer>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace DadosDoExtrato;
using Papel = DiagramacaoDoExtrato::Papel;

// Registers Papel as a meta-type so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(DiagramacaoDoExtrato::Papel)

namespace {

// Num cancelamento, `venda` é o CF-e da venda cancelada.
DiagramacaoDoExtrato diagramacao(const QByteArray &xml, Papel papel, const QByteArray &venda = QByteArray())
{
    // Filled by LeitorDeCFe and then handed to the layout, even when reading failed, so whatever
    // part was read still produces a layout.
    CFeDoExtrato cfe;
    QString erro;
    // Short-circuit order: the cancelled sale is read only when one was given and the main
    // document was accepted. Any refusal only produces a warning, so a broken fixture shows up
    // later as missing content in the checked output.
    if (!LeitorDeCFe::le(xml, &cfe, &erro) || (!venda.isEmpty() && !LeitorDeCFe::leVendaCancelada(venda, &cfe, &erro)))
        qWarning("CF-e recusado: %s", qPrintable(erro));
    // Reached on success and on refusal alike; callers always get a layout to check.
    return MontadorDoExtrato::monta(cfe, papel);
}

// Draws onto an A4 page; the result is exactly PintorDoExtrato::pinta's success flag, which the
// callers wrap in QVERIFY.
bool gravaPdf(const DiagramacaoDoExtrato &diagramacao, const QString &caminho)
{
    QPdfWriter pdf(caminho);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    return PintorDoExtrato::pinta(&pdf, diagramacao);
}

// Takes the list by value and sorts that copy, so code lists compare equal whatever order the
// codes were found on the page.
QStringList ordenada(QStringList lista)
{
    lista.sort();
    return lista;
}

// Os textos de todas as linhas, sem espaço nenhum: o que a diagramação quebrou volta a se juntar.
QString textoSemEspacos(const DiagramacaoDoExtrato &diagramacao)
{
    // The lines are joined with no separator, and then every whitespace character is removed. A
    // description broken anywhere, such as "Descrição mu" / "ito", therefore reads back as
    // "Descriçãomuito", the same as the unbroken text with its spaces removed.
    QString texto;
    for (const LinhaDoExtrato &linha : diagramacao.linhas)
        texto += linha.texto;
    return texto.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Returns the first printed line that is wider than the column count for its paper and font, since
// condensed lines have their own limit. It returns an empty string when every line fits, so a
// QCOMPARE against QString() prints the line that overflowed. Width is counted in bytes of the
// printer text.
QString colunasExcedidas(const LeituraDeEscPos &lido, Papel papel)
{
    for (const LeituraDeEscPos::Linha &linha : lido.linhas)
        if (linha.texto.size() > DiagramacaoDoExtrato::colunas(papel, linha.condensada))
            return QString::fromLatin1(linha.texto);
    return QString();
}

// Um processo medido pelo próprio wait4: a saída, o tempo de processador e o pico de memória
// residente dele (o QProcess colhe o filho sozinho e não dá esses números).
struct ExecucaoMedida
{
    // Stays -1 when the child did not exit normally, for example when it was killed by the timeout
    // below.
    int saida = -1;
    double segundosDeCpu = 0;
    // Taken from ru_maxrss, which Linux reports in kilobytes.
    long picoKb = 0;
    QByteArray texto;
};

ExecucaoMedida rodaMedindo(const QStringList &argumentos, const QString &saidaDoFilho)
{
    // argv[0] is the full path of zunda-cli, because execv does not search PATH.
    std::vector<QByteArray> partes{QFile::encodeName(ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli")))};
    for (const QString &argumento : argumentos)
        partes.push_back(argumento.toUtf8());
    // The pointers point into the buffers of `partes`, so `partes` must stay alive and unchanged
    // until execv has run.
    std::vector<char *> argv;
    for (QByteArray &parte : partes)
        argv.push_back(parte.data());
    // execv needs the argument array to end in a null pointer.
    argv.push_back(nullptr);
    // Encoded before the fork, so the child only has to call open, dup2 and execv.
    const QByteArray arquivoDaSaida = QFile::encodeName(saidaDoFilho);
    ExecucaoMedida medida;
    const pid_t filho = fork();
    if (filho == 0) {
        // stdout and stderr share one file, truncated on every run, so `texto` holds both streams
        // interleaved.
        const int fd = open(arquivoDaSaida.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        execv(argv.front(), argv.data());
        // Reached only if execv fails. _exit skips the atexit handlers and destructors the child
        // inherited from the test process.
        _exit(127);
    }
    // Prazo só contra um travamento de verdade: o tempo que conta é o de processador.
    QElapsedTimer relogio;
    relogio.start();
    int estado = 0;
    rusage uso{};
    // With WNOHANG, wait4 returns 0 while the child is still running, so the child is polled every
    // 5 ms. Once it has been reaped, `estado` and `uso` are filled for that child.
    while (wait4(filho, &estado, WNOHANG, &uso) == 0) {
        // 120000 ms is two minutes of wall-clock time. On timeout, SIGKILL is sent and a blocking
        // wait4 reaps the child, so its usage is still collected.
        if (relogio.elapsed() > 120000) {
            kill(filho, SIGKILL);
            wait4(filho, &estado, 0, &uso);
            break;
        }
        QThread::msleep(5);
    }
    // After a kill WIFEXITED is false, so `saida` stays -1 and the check for exit code 2 fails.
    medida.saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    // User plus system time, with microseconds divided by 1e6. For example, 1 s 300000 µs of user
    // time and 0 s 200000 µs of system time gives 1.5.
    medida.segundosDeCpu = uso.ru_utime.tv_sec + uso.ru_stime.tv_sec + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    medida.picoKb = uso.ru_maxrss;
    // Read only after the child has been reaped, so the file holds all of its output.
    QFile saida(saidaDoFilho);
    saida.open(QIODevice::ReadOnly);
    medida.texto = saida.readAll();
    return medida;
}

QByteArray emUtf16(const QByteArray &utf8, bool comBom)
{
    // Qt's "UTF-16" codec writes a byte-order mark and "UTF-16LE" does not, which gives both BOM
    // and no-BOM inputs that must be refused as not UTF-8.
    QTextCodec *codec = QTextCodec::codecForName(comBom ? "UTF-16" : "UTF-16LE");
    return codec->fromUnicode(QString::fromUtf8(utf8));
}

} // namespace

void TesteExtrato::codigosNoPdf_data()
{
    // Rows give the expected codes in the "QR-Code:" / "CODE-128:" prefixed form that
    // LeituraDeCodigos::doPdf returns, plus text fragments that must appear in the PDF.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("vendaCancelada");
    QTest::addColumn<Papel>("papel");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QStringList>("textos");
    const QString qr = QStringLiteral("QR-Code:");
    const QString barras = QStringLiteral("CODE-128:");
    QTest::newRow("venda em 80 mm") << venda() << QByteArray() << Papel::Mm80
                                    << QStringList{qr + qrDaVenda(), barras + chaveDaVenda()}
                                    << QStringList{QStringLiteral("= T E S T E ="), QStringLiteral("Extrato No. 000000")};
    // Na bobina estreita a chave vai em dois códigos de 22 algarismos.
    QTest::newRow("venda em 58 mm") << venda() << QByteArray() << Papel::Mm58
                                    << QStringList{qr + qrDaVenda(), barras + chaveDaVenda().left(22),
                                                   barras + chaveDaVenda().mid(22)}
                                    << QStringList();
    // Shared by the cancellation rows on 80 mm: two QR codes and the two access keys, each key
    // whole in one barcode.
    const QStringList codigosDoCancelamento = {qr + qrDaVendaCancelada(), qr + qrDoCancelamento(),
                                               barras + chaveDaVenda(), barras + chaveDoCancelamento()};
    // Fora de teste: nem faixa nem número zerado.
    QTest::newRow("cancelamento em 80 mm") << cancelamento() << venda() << Papel::Mm80 << codigosDoCancelamento
                                           << QStringList{QStringLiteral("Extrato No. 000043")};
    // Sem tpAmb, a assinatura de testes basta.
    QTest::newRow("cancelamento de teste") << cancelamentoDeTeste() << venda() << Papel::Mm80 << codigosDoCancelamento
                                           << QStringList{QStringLiteral("= T E S T E ="),
                                                          QStringLiteral("Extrato No. 000000")};
    // Sem o CF-e da venda não há QR code que se valide: nenhum, e o motivo no lugar.
    QTest::newRow("cancelamento sem a venda")
        << cancelamento() << QByteArray() << Papel::Mm80
        << QStringList{qr + qrDoCancelamento(), barras + chaveDaVenda(), barras + chaveDoCancelamento()}
        << QStringList{QStringLiteral("QR code da venda não impresso")};
}

void TesteExtrato::codigosNoPdf()
{
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, vendaCancelada);
    QFETCH(Papel, papel);
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, textos);
    // Each row writes its own PDF, named after the data tag, so a failing file stays on disk for
    // inspection.
    const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    QVERIFY(gravaPdf(diagramacao(xml, papel, vendaCancelada), pdf));
    QString erro;
    // An empty `erro` after the call is the condition for trusting `lidos`.
    const QStringList lidos = LeituraDeCodigos::doPdf(pdf, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QCOMPARE(ordenada(lidos), ordenada(codigos));
    // simplified() collapses every run of whitespace, including line breaks, so expected phrases
    // match however the layout spaced or wrapped them.
    const QString texto = LeituraDeCodigos::textoDoPdf(pdf, &erro).simplified();
    for (const QString &esperado : textos)
        QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral(" em: ") + texto));
}

// O valor bruto de cada item, e o desconto e o acréscimo em linhas próprias: lidas do PDF, as
// linhas dos itens somam o total bruto, e com os ajustes o total dos itens.
void TesteExtrato::itensSomamOTotal()
{
    // Only the 80 mm layout of the sale is used; the expected totals below come from that fixture.
    const QString pdf = m_dir.filePath(QStringLiteral("soma.pdf"));
    QVERIFY(gravaPdf(diagramacao(venda(), Papel::Mm80), pdf));
    QString erro;
    const QString texto = LeituraDeCodigos::textoDoPdf(pdf, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // Takes the last space-separated field of the trimmed line, drops the '.' thousands separators
    // and turns the decimal comma into a dot. For example, "1.234,56" becomes 1234.56. A
    // non-numeric last field gives 0.
    const auto valor = [](const QString &linha) {
        return QString(linha.trimmed().section(QLatin1Char(' '), -1)).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // QStringList::indexOf with a regular expression needs the whole line to match, hence the
    // leading and trailing ".*".
    const int inicio = linhas.indexOf(QRegularExpression(QStringLiteral(".*VL ITEM R\\$.*")));
    const int fim = linhas.indexOf(QRegularExpression(QStringLiteral("^\\s*Total bruto de itens.*")));
    // The item block must exist and the total line must come after the header; otherwise the whole
    // text is printed.
    QVERIFY2(inicio >= 0 && fim > inicio, qPrintable(texto));
    double brutos = 0, ajustes = 0;
    // Only the lines strictly between the header and the gross-total line are taken. Adjustment
    // lines are tested first, so one that also contains " X " is not counted as a gross item
    // value.
    for (const QString &linha : linhas.mid(inicio + 1, fim - inicio - 1)) {
        if (linha.contains(QStringLiteral("sobre item")))
            ajustes += valor(linha);
        else if (linha.contains(QStringLiteral(" X ")))
            brutos += valor(linha);
    }
    // QCOMPARE on doubles uses a fuzzy comparison, so sums of two-decimal values still equal 71.49
    // despite binary rounding.
    QCOMPARE(brutos, 71.49);
    QCOMPARE(valor(linhas.at(fim)), 71.49);
    // The discounts and surcharges together come to -2.94 + 1.20 = -1.74.
    QCOMPARE(ajustes, -2.94 + 1.20);
}

void TesteExtrato::escPos_data()
{
    // Here `linhas` holds regular expressions. "\\s+" lets a label and its value be separated by
    // padding or by a line break.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("vendaCancelada");
    QTest::addColumn<Papel>("papel");
    QTest::addColumn<int>("tabela");
    QTest::addColumn<QVector<QByteArray>>("qrCodes");
    QTest::addColumn<QVector<QByteArray>>("barras");
    QTest::addColumn<QStringList>("linhas");
    // Access keys as bytes, as LeituraDeEscPos stores barcode data.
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
        // O travessão da descrição, que a página não tem, sai como hífen, e não "?".
        QStringLiteral("500g\\s+-\\s+embalagem\\s+a\\s+vácuo"),
        QStringLiteral("OBSERVAÇÕES DO FISCO\\s+xCampo1: Texto do fisco\\s+-+\\s+OBSERVAÇÕES DO CONTRIBUINTE"),
        QStringLiteral("\\(VL TR R\\$\\)\\*\\s+Valor\\s+aproximado\\s+dos\\s+tributos\\s+do\\s+item"),
    };
    // The code page travels as an int column and is converted back to the enum in escPos.
    QTest::newRow("venda, 80 mm, CP850")
        << venda() << QByteArray() << Papel::Mm80 << int(PaginaDeCodigo::Tabela::Cp850)
        << QVector<QByteArray>{qrDaVenda().toLatin1()} << QVector<QByteArray>{chave} << totaisDaVenda;
    // The two extra patterns use " *" (spaces only), so on the narrow paper each adjustment label
    // and its value must stay on the same line.
    QTest::newRow("venda, 58 mm, CP860")
        << venda() << QByteArray() << Papel::Mm58 << int(PaginaDeCodigo::Tabela::Cp860)
        << QVector<QByteArray>{qrDaVenda().toLatin1()} << QVector<QByteArray>{chave.left(22), chave.mid(22)}
        << totaisDaVenda + QStringList{QStringLiteral("Total de descontos sobre item *-2,94"),
                                       QStringLiteral("Total de acréscimos sobre item *\\+1,20")};
    // On 58 mm both keys, the sale's and the cancellation's, are split into two barcodes, giving
    // four barcodes in print order.
    QTest::newRow("cancelamento, 58 mm, CP850")
        << cancelamento() << venda() << Papel::Mm58 << int(PaginaDeCodigo::Tabela::Cp850)
        << QVector<QByteArray>{qrDaVendaCancelada().toLatin1(), qrDoCancelamento().toLatin1()}
        << QVector<QByteArray>{chave.left(22), chave.mid(22), chaveDoCancelamento().toLatin1().left(22),
                               chaveDoCancelamento().toLatin1().mid(22)}
        << QStringList{QStringLiteral("CANCELAMENTO"), QStringLiteral("TOTAL R\\$\\s+69,00"),
                       QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO")};
    // O QR code do cancelamento é o do próprio documento, com o "dest" dele (vazio desde 2021): o
    // mesmo com ou sem o CF-e da venda ao lado, que tem consumidor.
    const QByteArray semConsumidor =
        QString::fromUtf8(cancelamento()).remove(QRegularExpression(QStringLiteral("<dest>.*</dest>"))).toUtf8();
    // The expected payload is built field by field with '|'. The empty field between the total and
    // the signature is the absent consumer.
    const QByteArray qrSemConsumidor =
        (chaveDoCancelamento() + QStringLiteral("|20261213144010|69.00||") + assinaturaDoCancelamento()).toLatin1();
    // On 80 mm each key is printed whole in a single barcode.
    const QVector<QByteArray> barrasDoCancelamento{chave, chaveDoCancelamento().toLatin1()};
    QTest::newRow("cancelamento sem consumidor, com a venda")
        << semConsumidor << venda() << Papel::Mm80 << int(PaginaDeCodigo::Tabela::Cp850)
        << QVector<QByteArray>{qrDaVendaCancelada().toLatin1(), qrSemConsumidor} << barrasDoCancelamento
        << QStringList{QStringLiteral("CANCELAMENTO")};
    // Same QR expectation as the row above, so the cancellation's QR code does not depend on the
    // sale being given.
    QTest::newRow("cancelamento sem consumidor, sem a venda")
        << semConsumidor << QByteArray() << Papel::Mm80 << int(PaginaDeCodigo::Tabela::Cp850)
        << QVector<QByteArray>{qrSemConsumidor} << barrasDoCancelamento << QStringList{QStringLiteral("CANCELAMENTO")};
}

void TesteExtrato::escPos()
{
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, vendaCancelada);
    QFETCH(Papel, papel);
    QFETCH(int, tabela);
    QFETCH(QVector<QByteArray>, qrCodes);
    QFETCH(QVector<QByteArray>, barras);
    QFETCH(QStringList, linhas);
    // Rebuilds the code page from the int stored in the row.
    const PaginaDeCodigo pagina{PaginaDeCodigo::Tabela(tabela)};
    // The commands are generated and parsed straight back in memory; nothing is written to disk.
    const LeituraDeEscPos lido =
        LeituraDeEscPos::de(EscPosDoExtrato::gera(diagramacao(xml, papel, vendaCancelada), pagina));
    QVERIFY2(lido.erro.isEmpty(), qPrintable(lido.erro));
    // The code-page selection found in the stream must be the printer's own number for the chosen
    // table.
    QCOMPARE(lido.paginaDeCodigo, pagina.numeroNaImpressora());
    // QVector comparison checks order as well as content, so the codes must appear in the expected
    // print order.
    QCOMPARE(lido.qrCodes, qrCodes);
    QCOMPARE(lido.code128, barras);
    QVERIFY(lido.terminaComCorte);
    // No printed line may be wider than its paper allows at its font.
    QCOMPARE(colunasExcedidas(lido, papel), QString());
    // Decoded with the code page read from the stream, so accented labels in the patterns can
    // match.
    const QString texto = lido.texto();
    for (const QString &linha : linhas)
        QVERIFY2(texto.contains(QRegularExpression(linha)), qPrintable(linha + QStringLiteral(" em:\n") + texto));
}

void TesteExtrato::cfeRecusado_data()
{
    // Each row pairs a broken input with a fragment that the refusal reason must contain.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("erro");
    const QString xml = QString::fromUtf8(venda());
    // Removes one element only when its content has no child tags ([^<]*), giving a document that
    // lacks just that leaf.
    auto semOElemento = [&xml](const QString &elemento) {
        return QString(xml).remove(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(elemento))).toUtf8();
    };
    const QString chave = chaveDaVenda();

    // Whitespace-only input counts as empty.
    QTest::newRow("vazio") << QByteArray("  \n") << QStringLiteral("Arquivo vazio");
    QTest::newRow("texto") << QByteArray("isto não é um CF-e") << QStringLiteral("não é XML");
    // The first 400 bytes of a valid CF-e, so the XML ends in the middle of the document.
    QTest::newRow("XML truncado") << venda().left(400) << QStringLiteral("XML mal formado (linha");
    QTest::newRow("outra raiz") << QByteArray("<NFe><infNFe/></NFe>") << QStringLiteral("a raiz é <NFe>");
    // Deletes the whole Id attribute, quotes included.
    QTest::newRow("sem Id") << QString(xml).replace(QStringLiteral("Id=\"CFe") + chave + QLatin1Char('"'), QString()).toUtf8()
                            << QStringLiteral("ausente: infCFe/@Id");
    // Shortens the key to 40 characters wherever it appears, including inside Id.
    QTest::newRow("chave curta") << QString(xml).replace(chave, chave.left(40)).toUtf8()
                                 << QStringLiteral("Chave de acesso inválida em infCFe/@Id");
    QTest::newRow("dígito verificador errado") << vendaComDigitoErrado() << QStringLiteral("Dígito verificador da chave");
    QTest::newRow("sem nCFe") << semOElemento(QStringLiteral("nCFe")) << QStringLiteral("ausente: infCFe/ide/nCFe");
    QTest::newRow("sem vCFe") << semOElemento(QStringLiteral("vCFe")) << QStringLiteral("ausente: infCFe/total/vCFe");
    QTest::newRow("sem assinaturaQRCODE")
        << semOElemento(QStringLiteral("assinaturaQRCODE")) << QStringLiteral("ausente: infCFe/ide/assinaturaQRCODE");
    // Rewrites a date in the sale into another notation.
    QTest::newRow("data fora do formato")
        << QString(xml).replace(QStringLiteral("20261213"), QStringLiteral("13/12/26")).toUtf8()
        << QStringLiteral("fora do formato");
    // O pedido que o aplicativo envia não é o CF-e emitido: dito assim, não como um campo que falta.
    QTest::newRow("pedido de venda")
        << QString::fromUtf8(semOElemento(QStringLiteral("assinaturaQRCODE")))
               .replace(QStringLiteral("Id=\"CFe") + chave + QLatin1Char('"'), QString())
               .toUtf8()
        << QStringLiteral("é um pedido de venda");
    // Removes the chCanc attribute from the cancellation fixture.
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
    // The reader must refuse the input; the reason is matched as a substring, so the wording
    // around it can change.
    QVERIFY(!LeitorDeCFe::le(xml, &cfe, &motivo));
    QVERIFY2(motivo.contains(erro), qPrintable(motivo));
}

// Como o campo da resposta do equipamento traz o CF-e.
void TesteExtrato::cfeEmBase64()
{
    CFeDoExtrato cfe;
    QString erro;
    // The same XML given as base64 must decode to the same key and the same three items.
    QVERIFY2(LeitorDeCFe::le(venda().toBase64(), &cfe, &erro), qPrintable(erro));
    QCOMPARE(cfe.documento.chave, chaveDaVenda());
    QCOMPARE(cfe.itens.size(), 3);
}

// 500 itens, descrições de 120 caracteres com e sem espaço, escritas fora do latim e um meio de
// pagamento desconhecido: tudo aparece, nada passa da largura da bobina.
void TesteExtrato::vendaGrandeEEstranha()
{
    // 10 characters repeated 12 times: 120 characters with no space to break at.
    const QString semEspaco = QStringLiteral("ABCDEFGHIJ").repeated(12);
    // "Descrição muito comprida " has 25 characters; repeated 5 times it gives 125, cut down to
    // 120.
    const QString comEspacos = QStringLiteral("Descrição muito comprida ").repeated(5).left(120);
    const QString outrasEscritas = QStringLiteral("Чай 绿茶 🍵 Ελληνικά ĳ ŝ");
    QString itens;
    QStringList descricoes;
    for (int i = 1; i <= 500; ++i) {
        // The cycle is i % 3: 1 picks the spaced text, 2 the non-Latin text and 0 the unbroken
        // text. The appended number makes each of the 500 descriptions distinct.
        const QString descricao = (i % 3 == 0 ? semEspaco : i % 3 == 1 ? comEspacos : outrasEscritas)
                                  + QString::number(i);
        descricoes << descricao;
        itens += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><xProd>%2</xProd><uCom>UN</uCom>"
                                "<qCom>1.0000</qCom><vUnCom>1.00</vUnCom><vItem>1.00</vItem></prod></det>")
                     .arg(i)
                     .arg(descricao);
    }
    QString xml = QString::fromUtf8(venda());
    // DotMatchesEverything lets the greedy match run from the first "<det " to the last "</det>"
    // across lines, removing every original item.
    xml.remove(QRegularExpression(QStringLiteral("<det .*</det>"), QRegularExpression::DotMatchesEverythingOption));
    // The 500 new items go just before <total>, where the removed items were.
    xml.replace(QStringLiteral("<total>"), itens + QStringLiteral("<total>"));
    // Swaps payment code 04 for 14, which the check below shows is printed as "Outros(14)" once
    // spaces are removed.
    xml.replace(QStringLiteral("<cMP>04</cMP>"), QStringLiteral("<cMP>14</cMP>"));

    for (const Papel papel : {Papel::Mm80, Papel::Mm58}) {
        const DiagramacaoDoExtrato extrato = diagramacao(xml.toUtf8(), papel);
        const QString texto = textoSemEspacos(extrato);
        // The spaces are removed from the expected description as well, matching textoSemEspacos.
        for (const QString &descricao : qAsConst(descricoes))
            QVERIFY2(texto.contains(QString(descricao).remove(QLatin1Char(' '))), qPrintable(descricao));
        QVERIFY(texto.contains(QStringLiteral("Outros(14)")));

        // The default page; the warning checked below names CP850.
        const LeituraDeEscPos lido = LeituraDeEscPos::de(EscPosDoExtrato::gera(extrato, PaginaDeCodigo()));
        QVERIFY2(lido.erro.isEmpty(), qPrintable(lido.erro));
        QCOMPARE(colunasExcedidas(lido, papel), QString());
        // "\\s+" allows the warning to wrap across printed lines.
        QVERIFY(lido.texto().contains(QRegularExpression(QStringLiteral("caractere\\(s\\) sem\\s+equivalente\\s+em\\s+CP850"))));
        // "ŝ" perde só o acento; o que não tem letra base vira "?".
        QVERIFY(lido.texto().contains(QStringLiteral("ĳ s")) || lido.texto().contains(QStringLiteral("? s")));
        // The stream holds exactly one QR code, the sale's, however many items there are.
        QCOMPARE(lido.qrCodes, QVector<QByteArray>{qrDaVenda().toLatin1()});
    }

    const QString pdf = m_dir.filePath(QStringLiteral("grande.pdf"));
    QVERIFY(gravaPdf(diagramacao(xml.toUtf8(), Papel::Mm80), pdf));
    // Page count comes from the external pdfinfo tool; 500 items must spread over more than 10 A4
    // pages.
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
    // Replaces the sale's signature with `tamanho` 'a' characters.
    const auto comAssinatura = [](int tamanho) {
        return QString::fromUtf8(venda())
            .replace(assinaturaDaVenda(), QString(tamanho, QLatin1Char('a')))
            .toUtf8();
    };
    // A signature of 2500 characters must still be printed, at correction level '0' (L), as the
    // only QR code.
    const LeituraDeEscPos cabeNoL =
        LeituraDeEscPos::de(EscPosDoExtrato::gera(diagramacao(comAssinatura(2500), Papel::Mm80), PaginaDeCodigo()));
    QCOMPARE(cabeNoL.qrCodes.size(), 1);
    // The payload must end with the whole signature, so nothing was cut to make it fit.
    QVERIFY(cabeNoL.qrCodes.first().endsWith(QByteArray(2500, 'a')));
    QVERIFY(cabeNoL.niveisDoQrCode == QVector<char>{'0'});

    // At 5000 characters no level fits. The layout carries the "[código não gerado:" notice,
    // checked with spaces removed, and the commands contain no QR code.
    const DiagramacaoDoExtrato naoCabe = diagramacao(comAssinatura(5000), Papel::Mm80);
    QVERIFY(textoSemEspacos(naoCabe).contains(QStringLiteral("[códigonãogerado:")));
    QVERIFY(LeituraDeEscPos::de(EscPosDoExtrato::gera(naoCabe, PaginaDeCodigo())).qrCodes.isEmpty());
}

void TesteExtrato::valores_data()
{
    // The values are computed while the rows are built; valores only compares the two strings.
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("milhar") << TextoDoExtrato::valor(QStringLiteral("1234567.89")) << QStringLiteral("1.234.567,89");
    QTest::newRow("três casas") << TextoDoExtrato::valor(QStringLiteral("1.335")) << QStringLiteral("1,335");
    // Text that is not a number passes through unchanged.
    QTest::newRow("não numérico") << TextoDoExtrato::valor(QStringLiteral("1,2x")) << QStringLiteral("1,2x");
    QTest::newRow("quantidade inteira") << TextoDoExtrato::quantidade(QStringLiteral("100.0000")) << QStringLiteral("100");
    QTest::newRow("quantidade fracionária") << TextoDoExtrato::quantidade(QStringLiteral("0.7500")) << QStringLiteral("0,75");
    QTest::newRow("CPF") << TextoDoExtrato::documento(QStringLiteral("12345678909")) << QStringLiteral("123.456.789-09");
    QTest::newRow("CNPJ") << TextoDoExtrato::documento(QStringLiteral("11222333000181"))
                          << QStringLiteral("11.222.333/0001-81");
    QTest::newRow("chave") << TextoDoExtrato::chaveEmGrupos(chaveDaVenda())
                           << QStringLiteral("3526 1261 0990 0800 0141 5990 0004 0190 0004 2123 4568");
    QTest::newRow("pagamento desconhecido") << TextoDoExtrato::nomeDoPagamento(QStringLiteral("14"))
                                            << QStringLiteral("Outros (14)");
    QTest::newRow("Pix") << TextoDoExtrato::nomeDoPagamento(QStringLiteral("17")) << QStringLiteral("Pix");
    QTest::newRow("sem pagamento") << TextoDoExtrato::nomeDoPagamento(QStringLiteral("90"))
                                   << QStringLiteral("Sem Pagamento");
    QTest::newRow("tipografia") << TextoDoExtrato::semTipografia(QStringLiteral("“Café” – 1 kg — ‘novo’… ok"))
                                << QStringLiteral("\"Café\" - 1 kg - 'novo'... ok");
    // Uma palavra sem fim é cortada por posição: 1 MB em linhas de 64, sem nada perdido.
    const QString palavra = QStringLiteral("0123456789abcdef").repeated(64 * 1024);
    const QStringList pedacos = TextoDoExtrato::quebra(palavra, 64);
    // The piece count and the last 16 characters of the rejoined text go into one string, so a
    // single compare checks both the count and that the end was not lost.
    QTest::newRow("palavra de 1 MB") << QString::number(pedacos.size()) + QLatin1Char(' ') + pedacos.join(QString()).right(16)
                                     << QStringLiteral("16384 0123456789abcdef");
}

void TesteExtrato::valores()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

// O zunda-cli extrato como processo, sem equipamento nem plataforma gráfica escolhida.
QProcess *TesteExtrato::extratoPeloCli(const QStringList &argumentos)
{
    // Parented to the test object, so each process is deleted along with it.
    auto *processo = new QProcess(this);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Removes any platform choice inherited from the test run, so the program runs with its own
    // default.
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    processo->setProcessEnvironment(ambiente);
    // The "extrato" subcommand comes first, then the row's arguments, and always a --dir under
    // m_dir so program data stays inside the test directory.
    processo->start(ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli")),
                    QStringList{QStringLiteral("extrato")} + argumentos
                        + QStringList{QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("dados"))});
    // Waits up to 60 s without checking the result; callers judge by exit code and output.
    processo->waitForFinished(60000);
    return processo;
}

// As opções chegam ao extrato: o PDF lido de volta traz os códigos da bobina de 58 mm, e os
// comandos da impressora são os da página e da linha de consulta pedidas.
void TesteExtrato::programaGrava()
{
    const QString pdf = m_dir.filePath(QStringLiteral("programa.pdf"));
    const QString escPos = m_dir.filePath(QStringLiteral("programa.bin"));
    const QString consulta = QStringLiteral("Consulte em https://sat.exemplo.invalid");
    // Width 58 and page 860 are the options under test; both must show up in the outputs checked
    // below.
    QProcess *processo = extratoPeloCli({QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/venda-008.xml"),
                                         QStringLiteral("--pdf"), pdf, QStringLiteral("--escpos"), escPos,
                                         QStringLiteral("--largura"), QStringLiteral("58"), QStringLiteral("--pagina"),
                                         QStringLiteral("860"), QStringLiteral("--consulta"), consulta});
    const QByteArray erros = processo->readAllStandardError();
    // The run needs a normal exit with code 0, and stderr must also be empty.
    QVERIFY2(processo->exitStatus() == QProcess::NormalExit && processo->exitCode() == 0, erros.constData());
    QVERIFY2(erros.isEmpty(), erros.constData());

    QString erro;
    const QStringList lidos = LeituraDeCodigos::doPdf(pdf, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // The 58 mm width shows in the split of the key across two barcodes.
    QCOMPARE(ordenada(lidos), ordenada({QStringLiteral("QR-Code:") + qrDaVenda(),
                                        QStringLiteral("CODE-128:") + chaveDaVenda().left(22),
                                        QStringLiteral("CODE-128:") + chaveDaVenda().mid(22)}));
    CFeDoExtrato cfe;
    QVERIFY(LeitorDeCFe::le(venda(), &cfe, &erro));
    QFile gravado(escPos);
    QVERIFY(gravado.open(QIODevice::ReadOnly));
    // The expected bytes are regenerated in-process from venda() with the same width, consultation
    // line and CP860. The program's file must match byte for byte, which holds only if venda() and
    // the file given to the program produce the same document.
    QCOMPARE(gravado.readAll(), EscPosDoExtrato::gera(MontadorDoExtrato::monta(cfe, Papel::Mm58, consulta),
                                                      PaginaDeCodigo(PaginaDeCodigo::Tabela::Cp860)));
}

void TesteExtrato::programa_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");
    const QString venda = QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/venda-008.xml");
    // Every row that asks for a PDF points at recusado.pdf, and programa checks that it never
    // exists afterwards.
    const QString pdf = m_dir.filePath(QStringLiteral("recusado.pdf"));
    const QStringList paraPdf{QStringLiteral("--pdf"), pdf};
    // Help exits with 0; the rows below expect 2 for refused arguments or input, and 4 for a
    // failed write.
    QTest::newRow("ajuda") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Uso: zunda-cli extrato");
    QTest::newRow("sem arquivo") << paraPdf << 2 << QStringLiteral("uso: zunda-cli extrato ARQUIVO");
    QTest::newRow("sem saída") << QStringList{venda} << 2 << QStringLiteral("nada a fazer");
    QTest::newRow("largura errada") << QStringList{venda, QStringLiteral("--largura"), QStringLiteral("76")} + paraPdf
                                    << 2 << QStringLiteral("largura de papel \"76\"");
    QTest::newRow("página errada") << QStringList{venda, QStringLiteral("--pagina"), QStringLiteral("437")} + paraPdf
                                   << 2 << QStringLiteral("página de código \"437\"");
    QTest::newRow("arquivo inexistente") << QStringList{m_dir.filePath(QStringLiteral("nao-ha.xml"))} + paraPdf << 2
                                         << QStringLiteral("arquivo não encontrado ou ilegível");
    // A C++ header is given as the input file.
    QTest::newRow("não é CF-e") << QStringList{QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/../TesteExtrato.h")} + paraPdf
                                << 2 << QStringLiteral("não é XML");
    // Um destino impossível recusa o pedido inteiro: o PDF, que se poderia gravar, também não sai.
    QTest::newRow("destino impossível") << QStringList{venda, QStringLiteral("--escpos"),
                                                       m_dir.filePath(QStringLiteral("nao-ha/impressora"))}
                                                + paraPdf
                                        << 2 << QStringLiteral("não é possível criar");
    // The test directory itself is given as the PDF path.
    QTest::newRow("PDF num diretório") << QStringList{venda, QStringLiteral("--pdf"), m_dir.path()} << 2
                                       << QStringLiteral("é um diretório");
    QTest::newRow("papel errado") << QStringList{venda, QStringLiteral("--papel"), QStringLiteral("carta")} + paraPdf
                                  << 2 << QStringLiteral("papel do PDF \"carta\"");
    // The PDF path is the input CF-e itself.
    QTest::newRow("PDF sobre o próprio CF-e") << QStringList{venda, QStringLiteral("--pdf"), venda} << 2
                                              << QStringLiteral("é um arquivo de entrada");
    QTest::newRow("venda num extrato de venda") << QStringList{venda, QStringLiteral("--venda"), venda} + paraPdf << 2
                                                << QStringLiteral("--venda só vale para o extrato de um cancelamento");
    // O dispositivo aceita a abertura e recusa a escrita.
    QTest::newRow("impressora recusa") << QStringList{venda, QStringLiteral("--escpos"), QStringLiteral("/dev/full")}
                                       << 4 << QStringLiteral("não foi possível gravar em /dev/full: sem espaço");
}

void TesteExtrato::programa()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);
    QProcess *processo = extratoPeloCli(argumentos);
    // stdout and stderr are joined, so the message may come on either stream.
    const QString texto = QString::fromUtf8(processo->readAllStandardOutput() + processo->readAllStandardError());
    QCOMPARE(processo->exitCode(), saida);
    QVERIFY2(texto.contains(mensagem), qPrintable(texto));
    // No row, not even help, may leave the refused PDF behind.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("recusado.pdf"))));
}

// O cancelamento pelo programa: a venda dada em --venda ou achada ao lado, com o nome que o vender
// lhe dá, põe no QR code da venda a assinatura dela; sem venda, nada de QR code e uma linha dizendo
// por quê. Uma venda que não é a cancelada é recusada.
void TesteExtrato::programaCancelamento_data()
{
    QTest::addColumn<bool>("vendaAoLado");
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("mensagem");
    const QString qr = QStringLiteral("QR-Code:");
    const QStringList comVenda = {qr + qrDaVendaCancelada(), qr + qrDoCancelamento()};
    const QString outra = QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/venda-008.xml");
    // The sale is only copied next to the cancellation, under the name set up in
    // programaCancelamento; no option points to it.
    QTest::newRow("venda ao lado") << true << QStringList() << 0 << comVenda << QStringLiteral("Venda cancelada: CFe");
    QTest::newRow("venda em --venda") << false << QStringList{QStringLiteral("--venda"), outra} << 0 << comVenda
                                      << QStringLiteral("Venda cancelada: CFe");
    QTest::newRow("sem venda") << false << QStringList() << 0 << QStringList{qr + qrDoCancelamento()}
                               << QStringLiteral("QR code da venda não impresso: falta o CF-e da venda");
    // Passing the cancellation itself as --venda is refused with exit code 2.
    QTest::newRow("venda que não é a cancelada")
        << false << QStringList{QStringLiteral("--venda"), QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/cancelamento-008.xml")}
        << 2 << QStringList() << QStringLiteral("é um cancelamento");
}

void TesteExtrato::programaCancelamento()
{
    QFETCH(bool, vendaAoLado);
    QFETCH(QStringList, opcoes);
    QFETCH(int, saida);
    QFETCH(QStringList, codigos);
    QFETCH(QString, mensagem);
    // A fresh directory for each row, removed at the end of the scope, so a sale copied for one
    // row is never found by the next.
    QTemporaryDir pasta;
    // The cancellation goes in under "ADC" plus its key, and the sale under "AD" plus its key.
    const QString cancelamentoGravado = pasta.filePath(QStringLiteral("ADC") + chaveDoCancelamento() + QStringLiteral(".xml"));
    QVERIFY(QFile::copy(QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/cancelamento-008.xml"), cancelamentoGravado));
    if (vendaAoLado)
        QVERIFY(QFile::copy(QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/venda-008.xml"),
                            pasta.filePath(QStringLiteral("AD") + chaveDaVenda() + QStringLiteral(".xml"))));
    const QString pdf = pasta.filePath(QStringLiteral("extrato.pdf"));
    QProcess *processo = extratoPeloCli(QStringList{cancelamentoGravado, QStringLiteral("--pdf"), pdf} + opcoes);
    const QString texto = QString::fromUtf8(processo->readAllStandardOutput() + processo->readAllStandardError());
    QCOMPARE(processo->exitCode(), saida);
    QVERIFY2(texto.contains(mensagem), qPrintable(texto));
    // On refusal no PDF may exist, and there are no codes to read.
    if (saida != 0) {
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QString erro;
    // Only the QR codes are compared; the barcodes are filtered out.
    QStringList qrCodes = LeituraDeCodigos::doPdf(pdf, &erro).filter(QRegularExpression(QStringLiteral("^QR-Code:")));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QCOMPARE(ordenada(qrCodes), ordenada(codigos));
}

// O que um CF-e nunca traz, nos tamanhos que derrubavam a leitura: cada um é recusado com saída 2,
// em pouco tempo de processador e pouca memória, sem nada gravado.
void TesteExtrato::entradaHostil_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("mensagem");
    const QByteArray vendaXml = venda();
    // The sale from "<CFe>" onward, without its XML declaration, so other prologues can be put in
    // front of it.
    const QByteArray semDeclaracao = vendaXml.mid(vendaXml.indexOf("<CFe>"));
    // 50000 nested elements, far past the 32-level limit named in the message.
    QTest::newRow("aninhamento de 50 mil") << "<CFe>" + QByteArray("<a>").repeated(50000) + QByteArray("</a>").repeated(50000) + "</CFe>"
                                           << QStringLiteral("além de 32 níveis");
    // Expanding the 50 KB entity 5000 times would give 51200 × 5000 = 256000000 bytes, so the DTD
    // must be refused before any expansion.
    const QByteArray entidade = "<!DOCTYPE CFe [<!ENTITY e \"" + QByteArray(50 * 1024, 'x') + "\">]>";
    QTest::newRow("entidade de 50 KB 5 mil vezes") << entidade + "<CFe>" + QByteArray("&e;").repeated(5000) + "</CFe>"
                                                   << QStringLiteral("DTD ou entidade");
    QTest::newRow("DTD depois da declaração")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + entidade + semDeclaracao << QStringLiteral("DTD ou entidade");
    // The encoding refusal comes ahead of the DTD check for this input.
    QTest::newRow("entidades em UTF-16") << emUtf16(entidade + "<CFe>&e;</CFe>", true) << QStringLiteral("não está em UTF-8");
    QTest::newRow("UTF-16 com BOM") << emUtf16(semDeclaracao, true) << QStringLiteral("não está em UTF-8");
    QTest::newRow("UTF-16 sem BOM") << emUtf16(semDeclaracao, false) << QStringLiteral("não está em UTF-8");
    QTest::newRow("palavra de 4 MB")
        << QByteArray(vendaXml).replace("Leite integral UHT 1L", QByteArray(4 * 1024 * 1024, 'L'))
        << QStringLiteral("passa de 1500 KB");
    // The XML alone is already over 1500 KB; base64 makes the file larger still, and the refusal
    // message must stay the same.
    QTest::newRow("CF-e de 1501 KB em base64")
        << QByteArray(vendaXml).replace("Leite integral UHT 1L", QByteArray(1501 * 1024, 'L')).toBase64()
        << QStringLiteral("passa de 1500 KB");
    // One million 16-byte items, about 16 MB.
    QTest::newRow("um milhão de itens")
        << QByteArray(vendaXml).replace("<total>", QByteArray("<det nItem=\"1\"/>").repeated(1000000) + "<total>")
        << QStringLiteral("passa de 1500 KB");
    // A small file whose 501 empty items go just past the 500-item limit.
    QTest::newRow("501 itens") << QByteArray(vendaXml).replace("<total>", QByteArray("<det/>").repeated(501) + "<total>")
                               << QStringLiteral("passa de 500 itens");
}

void TesteExtrato::entradaHostil()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, mensagem);
    const QString entrada = m_dir.filePath(QStringLiteral("hostil.xml"));
    const QString pdf = m_dir.filePath(QStringLiteral("hostil.pdf"));
    QFile arquivo(entrada);
    // The write must be complete; a short write fails the row here.
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && arquivo.write(conteudo) == conteudo.size());
    arquivo.close();
    // Run through rodaMedindo instead of QProcess, so the CPU time and peak memory are those of
    // the child itself.
    const ExecucaoMedida medida = rodaMedindo({QStringLiteral("extrato"), entrada, QStringLiteral("--pdf"), pdf,
                                               QStringLiteral("--escpos"), m_dir.filePath(QStringLiteral("hostil.bin")),
                                               QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("dados"))},
                                              m_dir.filePath(QStringLiteral("hostil.txt")));
    QVERIFY2(medida.saida == 2, medida.texto.constData());
    QVERIFY2(QString::fromUtf8(medida.texto).contains(mensagem), medida.texto.constData());
    // Refusal leaves no PDF, although --pdf was given.
    QVERIFY(!QFile::exists(pdf));
#if defined(__SANITIZE_ADDRESS__)
    // Com AddressSanitizer o processador e a memória medidos são os do instrumento.
    QVERIFY2(medida.segundosDeCpu < 20.0, qPrintable(QString::number(medida.segundosDeCpu)));
#else
    // Under 2 s of CPU time and under 200 × 1024 KB, about 200 MB, of peak resident memory.
    QVERIFY2(medida.segundosDeCpu < 2.0, qPrintable(QString::number(medida.segundosDeCpu)));
    QVERIFY2(medida.picoKb < 200 * 1024, qPrintable(QString::number(medida.picoKb)));
#endif
}

// O PDF do rolo tem a largura do papel e o comprimento do extrato, numa página só; o A4 continua
// o padrão. Os códigos se leem nos dois.
void TesteExtrato::pdfDoRolo_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<double>("larguraMm");
    QTest::addColumn<bool>("rolo");
    // A4 is the default page size: width 210 mm, length not checked.
    QTest::newRow("A4") << QStringList() << 210.0 << false;
    QTest::newRow("rolo de 80 mm") << QStringList{QStringLiteral("--papel"), QStringLiteral("rolo")} << 80.0 << true;
    QTest::newRow("rolo de 58 mm") << QStringList{QStringLiteral("--papel"), QStringLiteral("rolo"),
                                                  QStringLiteral("--largura"), QStringLiteral("58")}
                                   << 58.0 << true;
}

void TesteExtrato::pdfDoRolo()
{
    QFETCH(QStringList, opcoes);
    QFETCH(double, larguraMm);
    QFETCH(bool, rolo);
    // One file per row, named after the data tag.
    const QString pdf = m_dir.filePath(QStringLiteral("rolo-%1.pdf").arg(QTest::currentDataTag()));
    QProcess *processo = extratoPeloCli(QStringList{QStringLiteral(DIRETORIO_DOS_CFE_DE_TESTE "/venda-008.xml"),
                                                    QStringLiteral("--pdf"), pdf} + opcoes);
    QVERIFY2(processo->exitCode() == 0, processo->readAllStandardError().constData());
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(pdfinfo.waitForFinished(60000));
    const QString info = QString::fromLatin1(pdfinfo.readAllStandardOutput());
    const QRegularExpressionMatch pagina =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(pagina.hasMatch(), qPrintable(info));
    // 72 points per inch and 25.4 mm per inch; for example, 80 mm is about 226.8 pt.
    const double pontosPorMm = 72.0 / 25.4;
    // The width may differ from the paper by less than 1 mm.
    QVERIFY2(qAbs(pagina.captured(1).toDouble() / pontosPorMm - larguraMm) < 1.0, qPrintable(info));
    // "\\n" right after the 1 means exactly one page, so 10 or more do not match.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const double comprimentoMm = pagina.captured(2).toDouble() / pontosPorMm;
    // Only roll pages get a length check, between 150 and 1000 mm.
    if (rolo)
        QVERIFY2(comprimentoMm > 150 && comprimentoMm < 1000, qPrintable(info));
    QString erro;
    const QStringList lidos = LeituraDeCodigos::doPdf(pdf, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // Only the sale's QR code is required; the other codes on the page are not compared.
    QVERIFY(lidos.contains(QStringLiteral("QR-Code:") + qrDaVenda()));
}
