/*
 * Exercises pbs::Message as both the serializer and the incremental parser of the smx text format.
 * A message is a magic line, name:value header lines in name order, a blank terminator and a body
 * guarded by a CRC. Helpers build wire bytes either through Message itself (serializada) or by
 * hand (crua), so malformed headers can be fed in. le runs parse from an offset and reports the
 * result along with the bytes taken. Many tests reuse one Message across several parses, since
 * parse keeps its state between calls and starts over after each ready message or error.
 */
#include "TesteMessage.h"

#include "Message.h"

#include <QtTest>

using pbs::Message;

// Registers ParseResult as a QVariant type so limiteDoCabecalho_data can hold it in a QTest
// column.
Q_DECLARE_METATYPE(Message::ParseResult)

namespace {

// Exactly what serializada("ConsultarSAT", "abc") yields, 135 bytes: 128 bytes of lines, the
// 4-byte CRLF CRLF terminator and the 3-byte body. 40406 is 0x9DD6, the CRC the checksum test
// expects for "abc".
const QByteArray exemplo = "smx\r\ncode:ConsultarSAT\r\ncontent-size:3\r\ncontent-type:octet-stream\r\n"
                           "edc-type:crc16-ccitt\r\nedc-word:40406\r\nsource:4\r\nversion:1.0\r\n\r\n\r\nabc";

// Mensagem montada à mão, linha a linha, para os casos que a serialização não produz.
QByteArray crua(const QList<QByteArray> &linhas, const QByteArray &corpo = QByteArray())
{
    // The CRLF CRLF after the last line's own CRLF closes the header the way serialize does, so an
    // empty entry in linhas adds an early blank line.
    QByteArray bytes = "smx\r\n";
    for (const QByteArray &linha : linhas)
        bytes += linha + "\r\n";
    return bytes + "\r\n\r\n" + corpo;
}

// Já na ordem dos nomes, como a serialização as escreve.
QList<QByteArray> linhasValidas(const QByteArray &tamanho = "0")
{
    // content-type and edc-type are left out, and the parser still accepts the message; tamanho
    // goes into content-size so callers can plant bad values.
    return {"code:C", "content-size:" + tamanho, "edc-word:0", "source:4", "version:1.0"};
}

// As linhas válidas com a de mesmo nome trocada.
QList<QByteArray> validasCom(const QByteArray &linha)
{
    QList<QByteArray> linhas = linhasValidas();
    // The name keeps its colon, so "code:" can never match a longer name. A line without ':' would
    // give an empty name, which every line starts with, and would replace them all.
    const QByteArray nome = linha.left(linha.indexOf(':') + 1);
    for (QByteArray &existente : linhas)
        if (existente.startsWith(nome))
            existente = linha;
    return linhas;
}

QByteArray serializada(const QByteArray &code, const QByteArray &corpo)
{
    // Only code, source and content are set; version comes from the defaults shown in
    // mensagemPadrao.
    Message m;
    m.setCode(code);
    m.setSource("4");
    m.setContent(corpo);
    return m.serialize();
}

// The outcome of one parse call, kept with the bytes it consumed so a test can find where the next
// message starts.
struct Leitura
{
    Message::ParseResult resultado;
    int consumidos;
};

Leitura le(Message &m, const QByteArray &bytes, int inicio = 0)
{
    // parse adds to the counter instead of overwriting it (see duasMensagensNoMesmoBloco), so
    // starting at zero gives this call's count alone.
    int consumidos = 0;
    // Only the bytes from inicio onward are passed, so consumidos counts from that offset.
    const auto resultado = m.parse(bytes.constData() + inicio, bytes.size() - inicio, &consumidos);
    return {resultado, consumidos};
}

} // namespace

// A new Message already holds version, code and source, so headers() is never empty; an absent
// name reads as an empty QByteArray.
void TesteMessage::mensagemPadrao()
{
    Message m;
    QCOMPARE(m.code(), QByteArray("0"));
    QCOMPARE(m.source(), QByteArray("0"));
    const QMap<QByteArray, QByteArray> esperados{{"version", "1.0"}, {"code", "0"}, {"source", "0"}};
    QCOMPARE(m.headers(), esperados);
    QVERIFY(m.content().isEmpty());
    QVERIFY(m.isIdle());
    QVERIFY(!m.isCompressed());
    QCOMPARE(m.header("inexistente"), QByteArray());
}

void TesteMessage::exemploSerializadoByteAByte()
{
    const QByteArray bytes = serializada("ConsultarSAT", "abc");
    QCOMPARE(bytes.size(), 135);
    QCOMPARE(bytes, exemplo);

    Message recebida;
    const Leitura leitura = le(recebida, bytes);
    QCOMPARE(leitura.resultado, Message::MessageReady);
    QCOMPARE(leitura.consumidos, 135);
    QCOMPARE(recebida.code(), QByteArray("ConsultarSAT"));
    QCOMPARE(recebida.source(), QByteArray("4"));
    QCOMPARE(recebida.content(), QByteArray("abc"));
    // Serializing the parsed message gives back the same bytes, so parsing keeps every header the
    // sender wrote.
    QCOMPARE(recebida.serialize(), exemplo);
}

void TesteMessage::exemploRecebidoUmByteDeCadaVez()
{
    Message m;
    // Every byte before the last reports InProgress; the message becomes ready only on the final
    // 'c' of the body.
    for (int i = 0; i < exemplo.size() - 1; ++i)
        QCOMPARE(m.parse(exemplo.constData() + i, 1), Message::InProgress);
    QCOMPARE(m.parse(exemplo.constData() + exemplo.size() - 1, 1), Message::MessageReady);
    QCOMPARE(m.content(), QByteArray("abc"));
}

void TesteMessage::mensagemPartidaEmQualquerPonto()
{
    const QByteArray corpo(300, 'z');
    const QByteArray bytes = serializada("EnviarDadosVenda", corpo);
    Message m;
    // Cuts at every offset from 1 to size-1, inside the headers, the terminator or the body. The
    // same m is reused, so each MessageReady must leave it ready for the next pair of calls.
    for (int corte = 1; corte < bytes.size(); ++corte) {
        QCOMPARE(le(m, bytes.left(corte)).resultado, Message::InProgress);
        const Leitura resto = le(m, bytes, corte);
        QCOMPARE(resto.resultado, Message::MessageReady);
        QCOMPARE(resto.consumidos, bytes.size() - corte);
        QCOMPARE(m.content(), corpo);
    }
}

void TesteMessage::duasMensagensNoMesmoBloco()
{
    const QByteArray primeira = serializada("Primeira", "um");
    // The second body holds a NUL byte, so it must be taken by its declared size and kept whole at
    // 5 bytes.
    const QByteArray segunda = serializada("Segunda", QByteArray("do\0is", 5));
    const QByteArray bloco = primeira + segunda;

    Message m;
    int consumidos = 0;
    // One call stops at the end of the first message instead of consuming the whole block.
    QCOMPARE(m.parse(bloco.constData(), bloco.size(), &consumidos), Message::MessageReady);
    QCOMPARE(consumidos, primeira.size());
    QCOMPARE(m.code(), QByteArray("Primeira"));

    // The counter is not reset: after the second message it holds the size of both messages, so
    // this call added its own bytes to the count.
    QCOMPARE(m.parse(bloco.constData() + consumidos, bloco.size() - consumidos, &consumidos), Message::MessageReady);
    QCOMPARE(consumidos, bloco.size());
    QCOMPARE(m.code(), QByteArray("Segunda"));
    QCOMPARE(m.content(), QByteArray("do\0is", 5));
}

void TesteMessage::lixoAntesDaLinhaMagica_data()
{
    QTest::addColumn<QByteArray>("lixo");
    // The rows cover stray bytes and CRLFs, a magic line cut short, and one that stops just before
    // "smx". For "s" the parser sees "ssmx", and for "xxsm" it sees "xxsmsmx".
    QTest::newRow("bytes quaisquer") << QByteArray("\x00\xffxyz\r\n\r\n\r\n", 11);
    QTest::newRow("linha mágica quebrada") << QByteArray("smx\rsm");
    QTest::newRow("s dobrado") << QByteArray("s");
    QTest::newRow("linha mágica sem o LF") << QByteArray("smx\r");
    QTest::newRow("linha mágica até o m") << QByteArray("xxsm");
}

// O byte que quebra uma linha mágica pela metade pode ser o começo da mensagem seguinte.
void TesteMessage::lixoAntesDaLinhaMagica()
{
    QFETCH(QByteArray, lixo);
    Message m;
    const QByteArray bytes = lixo + exemplo;
    const Leitura leitura = le(m, bytes);
    // The garbage and the message are consumed together in a single call.
    QCOMPARE(leitura.consumidos, bytes.size());
    QCOMPARE(leitura.resultado, Message::MessageReady);
    QCOMPARE(m.content(), QByteArray("abc"));
}

void TesteMessage::corpoAlteradoDaErroDeChecagemESegueAdiante()
{
    QByteArray alterada = exemplo;
    // size-2 is the 'b' of "abc"; changing it to 'B' keeps the length, so only the checksum can
    // catch it.
    alterada[alterada.size() - 2] = 'B';
    const QByteArray bloco = alterada + serializada("Seguinte", "ok");

    Message m;
    const Leitura primeira = le(m, bloco);
    QCOMPARE(primeira.resultado, Message::ChecksumError);
    // The failed message is consumed in full, so the next read starts exactly at "Seguinte".
    QCOMPARE(primeira.consumidos, alterada.size());
    const Leitura segunda = le(m, bloco, primeira.consumidos);
    QCOMPARE(segunda.resultado, Message::MessageReady);
    QCOMPARE(m.code(), QByteArray("Seguinte"));
}

void TesteMessage::cabecalhosRecusados_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Builds a header with one required line removed, found by its name followed by a colon.
    auto sem = [](const QByteArray &nome) {
        QList<QByteArray> linhas;
        for (const QByteArray &linha : linhasValidas())
            if (!linha.startsWith(nome + ':'))
                linhas << linha;
        return crua(linhas);
    };
    // The extra line goes after version, out of name order. valoresDasLinhasDoCabecalho shows that
    // unsorted lines are accepted, so the failure comes from the line's own content.
    auto acrescentando = [](const QByteArray &linha) { return crua(linhasValidas() << linha); };
    QTest::newRow("version 1.1") << crua(validasCom("version:1.1"));
    QTest::newRow("sem version") << sem("version");
    QTest::newRow("sem source") << sem("source");
    QTest::newRow("sem code") << sem("code");
    QTest::newRow("sem content-size") << sem("content-size");
    QTest::newRow("sem edc-word") << sem("edc-word");
    QTest::newRow("linha sem dois-pontos") << acrescentando("semSeparador");
    QTest::newRow("nome vazio") << acrescentando(":valor");
    QTest::newRow("valor vazio") << acrescentando("nome:");
    // A bare CR followed by "X": the error comes on that X, and the whole row is still consumed.
    QTest::newRow("CR sem LF") << QByteArray("smx\r\nversion:1.0\rX");
    QTest::newRow("content-size negativo") << crua(linhasValidas("-3"));
    QTest::newRow("content-size sem dígitos") << crua(linhasValidas("três"));
    QTest::newRow("content-size com sinal") << crua(linhasValidas("+3"));
    QTest::newRow("content-size com lixo depois") << crua(linhasValidas("3zz"));
    QTest::newRow("content-size com branco antes") << crua(linhasValidas(" 3"));
    // 20971521 is one byte above 20 MiB (20 × 1048576 = 20971520); tamanhoDoCorpoNoLimite shows
    // that 20971520 itself is accepted.
    QTest::newRow("content-size acima de 20 MiB") << crua(linhasValidas("20971521"));
    // Only the magic line and blank lines, with no header line at all.
    QTest::newRow("cabeçalho vazio") << QByteArray("smx\r\n\r\n\r\n\r\n");
}

// O erro sai no último byte do cabeçalho e reinicia o reconhecimento: a mensagem seguinte é
// lida normalmente.
void TesteMessage::cabecalhosRecusados()
{
    QFETCH(QByteArray, bytes);
    Message m;
    const Leitura erro = le(m, bytes + exemplo);
    QCOMPARE(erro.resultado, Message::SyntaxError);
    QCOMPARE(erro.consumidos, bytes.size());
    // After the error the parser is idle again, so a fresh exemplo passed on its own parses
    // normally.
    QVERIFY(m.isIdle());
    QCOMPARE(le(m, exemplo).resultado, Message::MessageReady);
}

// O valor é tudo depois do primeiro ":", brancos inclusive; nomes repetidos ficam com o último
// valor e linhas depois da primeira vazia não contam.
void TesteMessage::valoresDasLinhasDoCabecalho()
{
    QByteArray bytes = crua({"a:b:c", "version:1.0", "code: Consultar", "source:4", "content-size:0",
                             "edc-word:0", "dup:primeiro", "dup:segundo", "", "ignorada:sim"});
    Message m;
    QCOMPARE(le(m, bytes).resultado, Message::MessageReady);
    QCOMPARE(m.header("a"), QByteArray("b:c"));
    QCOMPARE(m.code(), QByteArray(" Consultar"));
    QCOMPARE(m.header("dup"), QByteArray("segundo"));
    QVERIFY(!m.headers().contains("ignorada"));

    // A mensagem seguinte do mesmo par troca o conjunto de cabeçalhos inteiro.
    QCOMPARE(le(m, exemplo).resultado, Message::MessageReady);
    // No leftover "a" or "dup" remains, and keys() lists the new names in byte order.
    QCOMPARE(m.headers().keys(), QList<QByteArray>({"code", "content-size", "content-type", "edc-type",
                                                     "edc-word", "source", "version"}));
}

// Um reconhecedor que já leu outras mensagens chega aos mesmos cabeçalhos que um novo, seja qual
// for a diferença entre os conjuntos de nomes de uma mensagem para a seguinte: os mesmos nomes,
// um a mais ou a menos no fim ou no meio, fora de ordem, repetidos.
void TesteMessage::cabecalhosDeMensagensSeguidas()
{
    const QList<QByteArray> base = linhasValidas();
    QList<QByteArray> comUmNoMeio = base;
    comUmNoMeio.insert(2, "content-type:octet-stream");
    // Each variant is followed by a return to base, which exposes any name the reused parser
    // failed to drop or any value it failed to replace.
    const QList<QByteArray> sequencia[] = {
        base,
        validasCom("code:Outro"),
        QList<QByteArray>(base) << "zz:último",
        base,
        comUmNoMeio,
        base,
        QList<QByteArray>{"zz:primeiro"} + base + QList<QByteArray>{"IDCC:1", "code:Repetido"},
        base,
    };
    Message reaproveitado;
    for (const QList<QByteArray> &linhas : sequencia) {
        const QByteArray bytes = crua(linhas);
        Message novo;
        QCOMPARE(le(novo, bytes).resultado, Message::MessageReady);
        QCOMPARE(le(reaproveitado, bytes).resultado, Message::MessageReady);
        // The fresh Message is the reference, and the reused one must match it after every step.
        QCOMPARE(reaproveitado.headers(), novo.headers());
        QCOMPARE(reaproveitado.code(), novo.code());
    }
}

// As mensagens prontas saem como cópias para outras threads enquanto o reconhecedor segue
// reescrevendo seus cabeçalhos e corpo no lugar: a cópia não pode mudar junto.
void TesteMessage::copiaNaoMudaComAMensagemSeguinte()
{
    Message reconhecedor;
    QCOMPARE(le(reconhecedor, serializada("Primeira", "corpo 1")).resultado, Message::MessageReady);
    // The copy is taken before the next parse. "Primeira" and "Segunda!" both have 8 bytes, and
    // both bodies have 7, so a rewrite in place would change the bytes without any resize.
    const Message copia = reconhecedor;
    const auto cabecalhos = copia.headers();
    QCOMPARE(le(reconhecedor, serializada("Segunda!", "corpo 2")).resultado, Message::MessageReady);
    QCOMPARE(copia.code(), QByteArray("Primeira"));
    QCOMPARE(copia.headers(), cabecalhos);
    QCOMPARE(copia.header("code"), QByteArray("Primeira"));
    QCOMPARE(copia.content(), QByteArray("corpo 1"));
    QCOMPARE(reconhecedor.content(), QByteArray("corpo 2"));
}

void TesteMessage::tamanhoZeroDispensaOCrc()
{
    // content-size is 0, so edc-word 12345 is never checked and the message ends with the header;
    // "resto" is left unconsumed.
    const QByteArray cabecalho = crua(validasCom("edc-word:12345"));
    Message m;
    const Leitura leitura = le(m, cabecalho + "resto");
    QCOMPARE(leitura.resultado, Message::MessageReady);
    QCOMPARE(leitura.consumidos, cabecalho.size());
    QVERIFY(m.content().isEmpty());
}

void TesteMessage::tamanhoDoCorpoNoLimite()
{
    Message m;
    // 20971520 bytes is exactly 20 MiB and is accepted: the header is consumed and the parser
    // waits for the body instead of failing.
    const QByteArray cabecalho = crua(linhasValidas("20971520"));
    const Leitura leitura = le(m, cabecalho);
    QCOMPARE(leitura.resultado, Message::InProgress);
    QCOMPARE(leitura.consumidos, cabecalho.size());
    QVERIFY(!m.isIdle());
}

void TesteMessage::limiteDoCabecalho_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<Message::ParseResult>("resultado");
    QTest::addColumn<int>("consumidos");
    // At 4097 bytes the last byte is the final LF and is still accepted; at 4098 the error comes
    // on byte 4097 and exactly 4097 bytes are consumed.
    QTest::newRow("4096 bytes") << 4096 << Message::MessageReady << 4096;
    QTest::newRow("4097, o último o LF final") << 4097 << Message::MessageReady << 4097;
    QTest::newRow("4098: erro no byte 4097") << 4098 << Message::SyntaxError << 4097;
}

// O cabeçalho conta da linha mágica ao último LF; uma linha de enchimento ajusta o tamanho.
void TesteMessage::limiteDoCabecalho()
{
    QFETCH(int, tamanho);
    QFETCH(Message::ParseResult, resultado);
    QFETCH(int, consumidos);
    // With an empty "p:" the lines take 5+8+16+12+10+13+4 = 68 bytes, plus the 4-byte terminator,
    // giving 72. The 4096 row therefore pads with 4024 'x', and every row pads at least one, so
    // "p:" never has an empty value.
    const int semEnchimento = crua(linhasValidas() << "p:").size();
    const QByteArray bytes = crua(linhasValidas() << "p:" + QByteArray(tamanho - semEnchimento, 'x'));
    QCOMPARE(bytes.size(), tamanho);

    Message m;
    const Leitura leitura = le(m, bytes);
    QCOMPARE(leitura.resultado, resultado);
    QCOMPARE(leitura.consumidos, consumidos);
}

void TesteMessage::doisFinsDeLinhaAindaNaoFechamOCabecalho()
{
    QByteArray bytes = crua(linhasValidas());
    // Dropping the last CRLF leaves the lines followed by a single blank line; that does not end
    // the header, and the parser stays mid-message.
    bytes.chop(2);
    Message m;
    QCOMPARE(le(m, bytes).resultado, Message::InProgress);
    QVERIFY(!m.isIdle());
    QCOMPARE(m.parse("\r\n", 2), Message::MessageReady);
}

void TesteMessage::ponteiroNuloEhErro()
{
    Message m;
    int consumidos = 0;
    // A null buffer is a syntax error even with a nonzero length, and the counter stays at 0.
    QCOMPARE(m.parse(nullptr, 10, &consumidos), Message::SyntaxError);
    QCOMPARE(consumidos, 0);
}

void TesteMessage::nomesOrdenadosPorByte()
{
    Message m;
    m.setCode("C");
    m.setHeader("IDCC", "pc");
    m.setHeader("content-uncompressed-size", "1");
    m.setContent("");
    QCOMPARE(m.headers().keys(), QList<QByteArray>({"IDCC", "code", "content-size", "content-type",
                                                     "content-uncompressed-size", "source", "version"}));
    QVERIFY(m.serialize().startsWith("smx\r\nIDCC:pc\r\ncode:C\r\ncontent-size:0\r\ncontent-type:octet-stream\r\n"
                                     "content-uncompressed-size:1\r\nedc-type:crc16-ccitt\r\nedc-word:0\r\n"));
}

void TesteMessage::compressaoIdaEVolta()
{
    // A 4500-byte body of one repeated word, which the test expects compression to shrink.
    const QByteArray corpo = QByteArray("repetido ").repeated(500);
    Message m;
    m.setContent(corpo);
    const auto antes = m.headers();

    QCOMPARE(m.compress(), 0);
    QVERIFY(m.isCompressed());
    QVERIFY(m.content().size() < corpo.size());
    QCOMPARE(m.header("content-type"), QByteArray("z-compressed"));
    QCOMPARE(m.header("content-size"), QByteArray::number(m.content().size()));
    QCOMPARE(m.header("content-uncompressed-size"), QByteArray::number(corpo.size()));
    // -100 is returned for compress on content that is already compressed; the later uncompress
    // back to corpo shows this call changed nothing.
    QCOMPARE(m.compress(), -100);

    // O corpo comprimido viaja como qualquer outro e volta igual do outro lado.
    Message enviada = m;
    Message recebida;
    QCOMPARE(le(recebida, enviada.serialize()).resultado, Message::MessageReady);
    QCOMPARE(recebida.uncompress(), 0);
    QCOMPARE(recebida.content(), corpo);
    QVERIFY(!recebida.isCompressed());

    QCOMPARE(m.uncompress(), 0);
    QCOMPARE(m.content(), corpo);
    // Uncompressing restores the headers exactly as they were before compress, so the extra header
    // is gone and content-size is back to 4500.
    QCOMPARE(m.headers(), antes);
    QCOMPARE(m.uncompress(), -100);
}

void TesteMessage::descompressaoRecusada_data()
{
    QTest::addColumn<QByteArray>("declarado");
    QTest::addColumn<int>("codigo");
    // Exactly 20971520 is refused here, while the same value as content-size is accepted; a
    // declared size below the real one gives a different code.
    QTest::newRow("20971520, acima do limite") << QByteArray("20971520") << -4;
    QTest::newRow("negativo") << QByteArray("-1") << -4;
    QTest::newRow("menor que o real") << QByteArray("10") << -5;
}

void TesteMessage::descompressaoRecusada()
{
    QFETCH(QByteArray, declarado);
    QFETCH(int, codigo);
    Message m;
    m.setContent(QByteArray(1000, 'a'));
    QCOMPARE(m.compress(), 0);
    m.setHeader("content-uncompressed-size", declarado);
    // A snapshot taken before the failing call: on every refusal, the headers and the compressed
    // content must come back untouched.
    const Message antes = m;
    QCOMPARE(m.uncompress(), codigo);
    QCOMPARE(m.headers(), antes.headers());
    QCOMPARE(m.content(), antes.content());
}

void TesteMessage::textosDosResultados()
{
    QCOMPARE(Message::resultText(Message::InProgress), "In progress");
    QCOMPARE(Message::resultText(Message::MessageReady), "Message ready");
    QCOMPARE(Message::resultText(Message::SyntaxError), "Syntax error");
    QCOMPARE(Message::resultText(Message::ChecksumError), "Checksum error");
    // Values outside the four results, above or below them, map to "Unknown".
    QCOMPARE(Message::resultText(4), "Unknown");
    QCOMPARE(Message::resultText(-1), "Unknown");
}
