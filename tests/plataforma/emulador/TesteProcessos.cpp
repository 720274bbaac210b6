/*
 * Starts the emulator and the status receiver as separate programs and checks them from outside.
 * The emulator is reached through its pseudo-terminal port with ClienteSerial, and the receiver
 * over TCP. Exit codes and the stdout and stderr text are also checked. The helpers in the
 * anonymous namespace build serial calls, connect, send status reports, and start the emulator
 * with one ini key set. Each test creates its own QTemporaryDir, so state files, links and
 * configuration from one test are not seen by another.
 */
#include "TesteProcessos.h"

#include "ClienteSerial.h"
#include "DadosDeTeste.h"
#include "Message.h"
#include "PortaLivre.h"
#include "ProcessoDoProjeto.h"

#include <QFileInfo>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace DadosDeTeste;

namespace {

// Returns the body of one reply. It is empty when chama fails. When the reply's code differs from
// the function called, it returns a "código trocado" text with the received code, so a failed
// QCOMPARE shows the mismatch instead of an unrelated body.
QByteArray corpoDaChamada(ClienteSerial &cliente, const QByteArray &funcao, const QList<QByteArray> &argumentos)
{
    pbs::Message resposta;
    if (!cliente.chama(funcao, argumentos, &resposta))
        return QByteArray();
    return resposta.code() == funcao ? resposta.content() : QByteArray("código trocado: " + resposta.code());
}

// abort() first drops any earlier connection, so the same socket can be retried in a loop such as
// QTRY_VERIFY_WITH_TIMEOUT. Each attempt waits at most 5 s.
bool conecta(QTcpSocket &socket, quint16 porta)
{
    socket.abort();
    socket.connectToHost(QHostAddress::LocalHost, porta);
    return socket.waitForConnected(5000);
}

// Sends one EnviarStatus message with source IA.PELTRA over a fresh TCP connection, then
// disconnects. Returns false when the connection or the write does not complete within 5 s.
bool enviaRelatorio(quint16 porta, const QByteArray &corpo)
{
    QTcpSocket socket;
    if (!conecta(socket, porta))
        return false;
    pbs::Message relatorio;
    relatorio.setCode(QByteArrayLiteral("EnviarStatus"));
    relatorio.setSource(QByteArrayLiteral("IA.PELTRA"));
    relatorio.setContent(corpo);
    const QByteArray bytes = relatorio.serialize();
    // Em dois pedaços: o receptor junta a mensagem.
    socket.write(bytes.left(10));
    // flush hands the first 10 bytes to the socket before the rest is queued, so the remainder
    // goes out in a separate write.
    socket.flush();
    socket.write(bytes.mid(10));
    // waitForBytesWritten can return false when flush already wrote everything; an empty write
    // buffer counts as sent in that case.
    const bool enviado = socket.waitForBytesWritten(5000) || socket.bytesToWrite() == 0;
    socket.disconnectFromHost();
    return enviado;
}

// O emulador com um ajuste no seu ini, e a porta dele aberta pelo cliente.
bool iniciaComAjuste(const QTemporaryDir &dir, const QString &chave, int valor, ProcessoDoProjeto *emulador,
                     ClienteSerial *cliente)
{
    const QString configuracao = dir.filePath(QStringLiteral("emulador.ini"));
    // The temporary QSettings is destroyed at the end of this statement, which writes the key to
    // the file before the emulator reads it.
    QSettings(configuracao, QSettings::IniFormat).setValue(chave, valor);
    // The emulator prints its port path on a line starting with "/", and the client opens that
    // path. When the start fails, the open is not attempted.
    return emulador->inicia({"--config", configuracao}) && cliente->abre(emulador->esperaLinha(QStringLiteral("/")));
}

} // namespace

// A ponte fecha e reabre a porta antes de cada escrita: a sessão continua, e o estado sobrevive
// a um reinício do emulador.
void TesteProcessos::emuladorAtendePeloPseudoTerminal()
{
    QTemporaryDir dir;
    const QString estado = dir.filePath(QStringLiteral("estado.json"));
    const QString link = dir.filePath(QStringLiteral("porta"));
    ProcessoDoProjeto emulador(QStringLiteral("emulador-sat"));
    // With XDG_CONFIG_HOME set to the empty temp dir, any configuration looked up there is absent.
    emulador.defineAmbiente(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QVERIFY(emulador.inicia({"--state", estado, "--link", link}));
    const QString caminho = emulador.esperaLinha(QStringLiteral("/"));
    // The reported path must be a /dev node, and the --link symlink must point at it.
    QVERIFY2(caminho.startsWith(QStringLiteral("/dev/")), qPrintable(emulador.saidaDeErro()));
    QCOMPARE(QFileInfo(link).symLinkTarget(), caminho);

    ClienteSerial cliente;
    QVERIFY(cliente.abre(link));
    // Session 41 comes back zero-padded to six digits, followed by code 08000.
    QCOMPARE(corpoDaChamada(cliente, "ConsultarSAT", {"41"}), QByteArray("000041|08000|SAT em operação||"));
    const QByteArray cod = codigo().toUtf8();
    for (int vez = 0; vez < 3; ++vez) {
        cliente.fecha();
        QVERIFY(cliente.abre(caminho));
        // Only the first AtivarSAT answers 04000. The same call on each later reopened port
        // answers 04003, so the activation from the first pass was kept across close and reopen.
        const QByteArray esperado = vez == 0 ? "000042|04000" : "000042|04003";
        QVERIFY(corpoDaChamada(cliente, "AtivarSAT", {"42", "1", cod, cnpjContribuinte().toUtf8(), "35"}).startsWith(esperado));
    }
    // An unknown function still gets a reply, with its session number and 99099.
    QCOMPARE(corpoDaChamada(cliente, "Inventado", {"43"}), QByteArray("000043|99099|Erro desconhecido||"));
    // Corpo estragado no caminho: a resposta é o erro do comando, não o silêncio.
    QByteArray estragado = ClienteSerial::pedido("ConsultarSAT", {"45"});
    // Overwrites the second-to-last byte of the framed request. The reply then carries session
    // 000000 and 08099 instead of session 000045.
    estragado[estragado.size() - 2] = 'x';
    pbs::Message resposta;
    QVERIFY(cliente.escreve(estragado) && cliente.esperaResposta(&resposta));
    QCOMPARE(resposta.content(), QByteArray("000000|08099|Erro desconhecido||"));
    cliente.fecha();
    // A clean exit returns 0, and the --link symlink is removed afterwards.
    QCOMPARE(emulador.termina(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());

    // A second run with the same --state file but no --link. ConsultarStatusOperacional answering
    // 10000 shows the activation was reloaded from estado.json.
    ProcessoDoProjeto denovo(QStringLiteral("emulador-sat"));
    denovo.defineAmbiente(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QVERIFY(denovo.inicia({"--state", estado}));
    QVERIFY(cliente.abre(denovo.esperaLinha(QStringLiteral("/"))));
    QVERIFY(corpoDaChamada(cliente, "ConsultarStatusOperacional", {"44", cod}).startsWith("000044|10000|"));
}

// Metade de um pedido e silêncio: o emulador descarta a metade, e o pedido seguinte é atendido em
// vez de completar o corpo que faltava.
void TesteProcessos::mensagemParadaEDescartada()
{
    QTemporaryDir dir;
    ProcessoDoProjeto emulador(QStringLiteral("emulador-sat"));
    ClienteSerial cliente;
    // PausaMaximaNaMensagemMs=300 sets how long a partial message may stall before it is dropped.
    QVERIFY2(iniciaComAjuste(dir, QStringLiteral("PausaMaximaNaMensagemMs"), 300, &emulador, &cliente), qPrintable(emulador.saidaDeErro()));

    const QByteArray parado = ClienteSerial::pedido("ConsultarSAT", {"51"});
    // Writes all but the last 4 bytes, leaving the message incomplete.
    QVERIFY(cliente.escreve(parado.left(parado.size() - 4)));
    // Polls stderr for up to 30 s for the discard notice before the next request, so the new bytes
    // cannot be taken as the missing tail.
    QTRY_VERIFY_WITH_TIMEOUT(emulador.saidaDeErro().contains(QStringLiteral("mensagem incompleta descartada")), 30000);
    // Session 52 answering normally shows nothing of request 51 stayed in the buffer.
    QCOMPARE(corpoDaChamada(cliente, "ConsultarSAT", {"52"}), QByteArray("000052|08000|SAT em operação||"));
    QCOMPARE(emulador.termina(), 0);
}

// Com a retenção dos testes, a resposta do cancelamento sai depois do aviso, e um pedido que chega
// nesse meio espera a vez: a primeira resposta na porta ainda é a retida.
void TesteProcessos::respostaDaVendaRetida()
{
    QTemporaryDir dir;
    ProcessoDoProjeto emulador(QStringLiteral("emulador-sat"));
    ClienteSerial cliente;
    // RetencaoDaRespostaDeVendaMs=500 makes the emulator hold the cancellation reply for 500 ms.
    QVERIFY2(iniciaComAjuste(dir, QStringLiteral("RetencaoDaRespostaDeVendaMs"), 500, &emulador, &cliente), qPrintable(emulador.saidaDeErro()));

    QVERIFY(cliente.escreve(ClienteSerial::pedido("CancelarUltimaVenda", {"61", "00000000", "CFe1", "<CFeCanc/>"})));
    // Waits for the stderr line announcing the hold, so the next request is written while the
    // reply is still held.
    QVERIFY2(!emulador.esperaLinhaDeErro(QStringLiteral("resposta de CancelarUltimaVenda da sessão 000061 retida por 500 ms"))
                  .isEmpty(),
             qPrintable(emulador.saidaDeErro()));
    QVERIFY(cliente.escreve(ClienteSerial::pedido("ConsultarSAT", {"62"})));
    pbs::Message primeira;
    QVERIFY(cliente.esperaResposta(&primeira));
    // The first reply read must still be session 000061, so the request that arrived later did not
    // overtake the held one.
    QVERIFY2(primeira.content().startsWith("000061|07002|"), primeira.content().constData());
    QVERIFY(!emulador.esperaLinhaDeErro(QStringLiteral("resposta retida entregue")).isEmpty());
    QCOMPARE(emulador.termina(), 0);
}

void TesteProcessos::estadoDanificadoImpedeAPartida()
{
    QTemporaryDir dir;
    const QString estado = dir.filePath(QStringLiteral("estado.json"));
    QFile arquivo(estado);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    // Truncated JSON: an object left open after one member.
    arquivo.write("{\"formato\":1,");
    arquivo.close();
    ProcessoDoProjeto emulador(QStringLiteral("emulador-sat"));
    emulador.defineAmbiente(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QVERIFY(emulador.inicia({"--state", estado}));
    // Startup must fail with exit 1, print nothing on stdout (no port path), and name the file as
    // damaged on stderr.
    QVERIFY(emulador.processo().waitForFinished(30000));
    QCOMPARE(emulador.processo().exitCode(), 1);
    QVERIFY(emulador.saidaPadrao().isEmpty());
    QVERIFY2(emulador.saidaDeErro().contains(estado + " danificado"), qPrintable(emulador.saidaDeErro()));
    // The file must still hold the same bytes, so a damaged state is not overwritten when startup
    // fails.
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QCOMPARE(arquivo.readAll(), QByteArray("{\"formato\":1,"));
}

void TesteProcessos::linhaDeComando_data()
{
    // Columns are the program, its arguments, the expected exit code, and a text that must appear
    // in stdout for exit 0 or in stderr otherwise.
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("ajuda do emulador") << "emulador-sat" << QStringList{"--help"} << 0 << "--serial-port";
    // Usage errors (unknown option, missing value, stray argument, bad port) expect exit 2; a
    // missing ini or serial device expects exit 1.
    QTest::newRow("opção desconhecida") << "emulador-sat" << QStringList{"--porta"} << 2 << "porta";
    QTest::newRow("opção sem valor") << "emulador-sat" << QStringList{"--state"} << 2 << "state";
    QTest::newRow("argumento solto") << "emulador-sat" << QStringList{"sobra"} << 2 << "sobra";
    QTest::newRow("configurações ausentes") << "emulador-sat" << QStringList{"--config", "/nao/existe.ini"} << 1
                                            << "/nao/existe.ini";
    QTest::newRow("porta serial ausente") << "emulador-sat" << QStringList{"--serial-port", "/dev/nao-existe"} << 1
                                          << "/dev/nao-existe";
    QTest::newRow("ajuda do receptor") << "receptor-status" << QStringList{"--help"} << 0 << "--port";
    QTest::newRow("porta zero") << "receptor-status" << QStringList{"--port", "0"} << 2 << "porta inválida";
    QTest::newRow("porta com letras") << "receptor-status" << QStringList{"--port", "91a"} << 2 << "porta inválida";
}

void TesteProcessos::linhaDeComando()
{
    QFETCH(QString, programa);
    QFETCH(QStringList, argumentos);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);
    QTemporaryDir dir;
    ProcessoDoProjeto processo(programa);
    processo.defineAmbiente(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QVERIFY(processo.inicia(argumentos));
    // Each run is bounded at 30 s; a program still running by then fails the test.
    QVERIFY(processo.processo().waitForFinished(30000));
    QCOMPARE(processo.processo().exitCode(), saida);
    const QString texto = saida == 0 ? processo.saidaPadrao() : processo.saidaDeErro();
    QVERIFY2(texto.contains(mensagem), qPrintable(texto));
}

// Um dado do emitente fora do formato nas configurações: o emulador diz qual e não sobe.
void TesteProcessos::emitenteInvalidoNasConfiguracoes()
{
    QTemporaryDir dir;
    QFile configuracoes(dir.filePath(QStringLiteral("emulador.ini")));
    QVERIFY(configuracoes.open(QIODevice::WriteOnly));
    // The name is well formed but CEP 1234-567 is not, so the expected error names the CEP.
    configuracoes.write("[General]\nNomeDoEmitente=MERCADO BOA VISTA LTDA\nCEP=1234-567\n");
    configuracoes.close();
    ProcessoDoProjeto processo(QStringLiteral("emulador-sat"));
    processo.defineAmbiente(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QVERIFY(processo.inicia({"--config", configuracoes.fileName()}));
    QVERIFY(processo.processo().waitForFinished(30000));
    QCOMPARE(processo.processo().exitCode(), 1);
    QVERIFY2(processo.saidaDeErro().contains(QStringLiteral("CEP inválido")), qPrintable(processo.saidaDeErro()));
}

void TesteProcessos::receptorEscreveCadaRelatorio()
{
    // portaLivre supplies the TCP port the receiver is told to listen on.
    const quint16 porta = portaLivre();
    ProcessoDoProjeto receptor(QStringLiteral("receptor-status"));
    QVERIFY(receptor.inicia({"--port", QString::number(porta)}));
    QTcpSocket espera;
    // Retries connecting until the receiver listens (up to 30 s), then drops the probe connection
    // without sending anything.
    QTRY_VERIFY_WITH_TIMEOUT(conecta(espera, porta), 30000);
    espera.abort();

    // Pipe-separated report bodies whose first fields differ, so esperaLinha can tell the two
    // stdout lines apart.
    const QByteArray primeiro = "1|NA|03.01.01.045|03.01.58|NA|NA|0|0|NA|NA|NA|NA|NA|NA|NA";
    const QByteArray segundo = "2|01.02|03.01.01.045|03.01.58|NA|NA|1|1|NA|NA|NA|NA|NA|NA|NA";
    QVERIFY(enviaRelatorio(porta, primeiro));
    QCOMPARE(receptor.esperaLinha(QStringLiteral("1|NA")), QString::fromUtf8(primeiro));
    QVERIFY(enviaRelatorio(porta, segundo));
    QCOMPARE(receptor.esperaLinha(QStringLiteral("2|01.02")), QString::fromUtf8(segundo));
    QCOMPARE(receptor.termina(), 0);
    // After exit, stdout must hold exactly the two bodies, each ending in a newline, so the probe
    // connection produced no line.
    QCOMPARE(receptor.saidaPadrao(), QString::fromUtf8(primeiro + '\n' + segundo + '\n'));
}
