/*
 * Runs the driver library, the service and the emulator as one chain, started once for the class,
 * and walks it through a sequence of calls whose results depend on one another. primeiroDia and
 * diaDoMfe build step tables. executaPassos runs each step with the next session number from
 * m_sessao, checks the raw answer with ConferenciaDeRespostas, the return code in field 1 and the
 * step's own check, then records the function, session and answer in m_dia. The slots share
 * m_dia.codigo and m_sessao, so they must run in declaration order: later slots use the activation
 * code left by earlier ones, switch the emulator to MF-e mode, and the last one stops the service.
 */
#include "TesteCadeia.h"

#include "DadosDeTeste.h"
#include "DriverSefaz.h"
#include "LeituraDaResposta.h"
#include "TempoLimiteDaBiblioteca.h"
#include "VendaDeTeste.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace DadosDeTeste;
using namespace LeituraDaResposta;

namespace {

// The step lambdas pass these as both the new code and its confirmation, then store them in
// Dia::codigo so the following steps use them.
const QByteArray novoCodigo = "NovoCodigo22";
const QByteArray codigoPelaEmergencia = "PelaEmergencia33";
// UF numbers sent to AtivarSAT and given to ConferenciaDeRespostas for the SAT and MF-e sequences.
constexpr int ufDeSaoPaulo = 35;
constexpr int ufDoCeara = 23;

// Lets the captureless step lambdas reach the driver owned by CadeiaEmTeste.
DriverSefaz &driver()
{
    return CadeiaEmTeste::driver();
}

QByteArray utf8(const QString &texto)
{
    return texto.toUtf8();
}

// The software house CNPJ followed directly by the taxpayer CNPJ, with no separator, passed as one
// argument to AssociarAssinatura.
QByteArray cnpjsDaVinculacao()
{
    return utf8(cnpjSoftwareHouse() + cnpjContribuinte());
}

// Nome com "&", "<" e "|" escrito como referências: a chamada do MF-e separa os documentos por "|".
const QString ssidDaLoja = QStringLiteral("Café & <Cia>|2");

// Three interface documents in priority order (Wi-Fi, the wired one built by redeCabeada, then
// GPR1), each closed by "|", the last one included. The status check expects them back in fields
// 33 to 35 in this same order.
QByteArray redesDoMfe()
{
    return "<config><tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy>"
           "<SSID>Caf\xc3\xa9 &amp; &lt;Cia&gt;&#124;2</SSID><codigo>segredo123</codigo><seg>WPA2-PERSONAL</seg>"
           "</config>|"
           + utf8(redeCabeada(QStringLiteral("10.0.0.5")))
           + "|<config><tipoInter>GPR1</tipoInter><tipoLan>DHCP</tipoLan><phone>*99#</phone><APN>apn.teste</APN>"
             "<usuario>loja</usuario><senha>segredo</senha><proxy>0</proxy></config>|";
}

// Turns a condition into a step-check result: empty when it holds, otherwise the given
// description, which executaPassos prints after the step name.
QString exige(bool condicao, const QString &problema)
{
    return condicao ? QString() : problema;
}

// Texto de 1 MiB com o separador dos campos, quebras de linha e acentos.
QString textoComSeparadores()
{
    // The block mixes the field separator, a newline and multibyte characters, so one argument
    // covers separator handling, line handling and UTF-8 length together.
    const QString bloco = QStringLiteral("Troca só com cupom | prazo: 7 dias\nação |||, 1:2,3\n");
    QString texto;
    // The loop measures UTF-8 bytes, not QString length, because the accented characters take more
    // than one byte. Each round appends 1024 copies of the block, so the result ends somewhat
    // above 1 MiB rather than exactly at it.
    while (texto.toUtf8().size() < 1024 * 1024)
        texto += bloco.repeated(1024);
    return texto;
}

// The steps follow the state each one leaves: activation before linking, a sale before its
// cancellation and the log, blocking before the refused sale, and the code swap before the refused
// old code. An empty expected code marks the session lookup, which executaPassos checks against
// the answer of the step just before it, here the second status call.
QVector<TesteCadeia::Passo> primeiroDia()
{
    using Dia = TesteCadeia::Dia;
    return {
        {"consulta", "ConsultarSAT", [](Dia &, int s) { return QByteArray(driver().ConsultarSAT(s)); }, "08000", {}},
        {"ativação", "AtivarSAT",
         [](Dia &dia, int s) {
             return QByteArray(driver().AtivarSAT(s, 1, dia.codigo, utf8(cnpjContribuinte()), ufDeSaoPaulo));
         },
         "04000", {}},
        {"vinculação", "AssociarAssinatura",
         [](Dia &dia, int s) {
             return QByteArray(driver().AssociarAssinatura(s, dia.codigo, cnpjsDaVinculacao(), utf8(assinaturaAC())));
         },
         "13000", {}},
        {"certificado", "ComunicarCertificadoICPBRASIL",
         [](Dia &dia, int s) { return QByteArray(driver().ComunicarCertificadoICPBRASIL(s, dia.codigo, certificado())); },
         "05000", {}},
        {"status", "ConsultarStatusOperacional",
         [](Dia &dia, int s) { return QByteArray(driver().ConsultarStatusOperacional(s, dia.codigo)); }, "10000",
         [](Dia &, const QStringList &campos) {
             return exige(campos.at(27) == "0" && campos.at(20).isEmpty(), "desbloqueado e sem CF-e emitido");
         }},
        {"teste fim a fim", "TesteFimAFim",
         [](Dia &dia, int s) { return QByteArray(driver().TesteFimAFim(s, dia.codigo, VendaDeTeste().xml())); },
         "09000", {}},
        {"venda", "EnviarDadosVenda",
         [](Dia &dia, int s) { return QByteArray(driver().EnviarDadosVenda(s, dia.codigo, VendaDeTeste().xml())); },
         "06000",
         [](Dia &dia, const QStringList &campos) {
             // Field 8 is kept in Dia because the cancellation must name this key and the log step
             // must find it.
             dia.chaveDaVenda = utf8(campos.at(8));
             return exige(campos.at(9) == "13.00" && campos.at(10) == cpfDoConsumidor(), "total e consumidor da venda");
         }},
        {"cancelamento da venda", "CancelarUltimaVenda",
         [](Dia &dia, int s) {
             // Uses the key stored by the sale step both as the call argument and inside the
             // cancellation document.
             const QByteArray cancelamento = CancelamentoDeTeste(QString::fromLatin1(dia.chaveDaVenda)).xml();
             return QByteArray(driver().CancelarUltimaVenda(s, dia.codigo, dia.chaveDaVenda, cancelamento));
         },
         "07000",
         [](Dia &dia, const QStringList &campos) {
             // The cancellation answer carries a key of its own in field 8, which must differ from
             // the sale's, while field 9 repeats the cancelled total.
             return exige(utf8(campos.at(8)) != dia.chaveDaVenda && campos.at(9) == "13.00", "chave nova, total da venda");
         }},
        {"log", "ExtrairLogs", [](Dia &dia, int s) { return QByteArray(driver().ExtrairLogs(s, dia.codigo)); },
         "15000",
         [](Dia &dia, const QStringList &campos) {
             // Field 5 holds the log in base64. At this point dia.codigo is still the first code,
             // so the check shows that the code used by every earlier step never reaches the log,
             // while the sale's key does.
             const QString log = QString::fromUtf8(deBase64(campos.at(5)));
             return exige(log.contains("CF-e emitido: " + dia.chaveDaVenda) && !log.contains(dia.codigo),
                          "log com a venda e sem o código de ativação");
         }},
        {"bloqueio", "BloquearSAT", [](Dia &dia, int s) { return QByteArray(driver().BloquearSAT(s, dia.codigo)); },
         "16000", {}},
        {"venda com o SAT bloqueado", "EnviarDadosVenda",
         [](Dia &dia, int s) { return QByteArray(driver().EnviarDadosVenda(s, dia.codigo, VendaDeTeste().xml())); },
         "06006", {}},
        {"desbloqueio", "DesbloquearSAT",
         [](Dia &dia, int s) { return QByteArray(driver().DesbloquearSAT(s, dia.codigo)); }, "17000", {}},
        {"troca do código", "TrocarCodigoDeAtivacao",
         [](Dia &dia, int s) {
             // The answer is taken first, then Dia moves to the new code whatever the answer was.
             // If the swap failed, executaPassos stops on the 18000 check before any later step
             // uses the new code. codigoAnterior feeds the next step, which must be refused with
             // 10001.
             const QByteArray resposta(driver().TrocarCodigoDeAtivacao(s, dia.codigo, 1, novoCodigo, novoCodigo));
             dia.codigoAnterior = dia.codigo;
             dia.codigo = novoCodigo;
             return resposta;
         },
         "18000", {}},
        {"código anterior recusado", "ConsultarStatusOperacional",
         [](Dia &dia, int s) { return QByteArray(driver().ConsultarStatusOperacional(s, dia.codigoAnterior)); },
         "10001", {}},
        {"troca pelo código de emergência", "TrocarCodigoDeAtivacao",
         [](Dia &dia, int s) {
             // Option 2 swaps using the emulator's emergency code instead of the code in force.
             // codigoAnterior keeps the first code because no later step reads it.
             const QByteArray emergencia = utf8(CadeiaEmTeste::codigoDeEmergencia());
             const QByteArray resposta(
                 driver().TrocarCodigoDeAtivacao(s, emergencia, 2, codigoPelaEmergencia, codigoPelaEmergencia));
             dia.codigo = codigoPelaEmergencia;
             return resposta;
         },
         "18000", {}},
        {"atualização", "AtualizarSoftwareSAT",
         [](Dia &dia, int s) { return QByteArray(driver().AtualizarSoftwareSAT(s, dia.codigo)); }, "14000", {}},
        {"configuração de rede", "ConfigurarInterfaceDeRede",
         [](Dia &dia, int s) {
             return QByteArray(driver().ConfigurarInterfaceDeRede(s, dia.codigo, utf8(redeCabeada(QStringLiteral("192.168.1.50")))));
         },
         "12000", {}},
        {"rede no status", "ConsultarStatusOperacional",
         [](Dia &dia, int s) { return QByteArray(driver().ConsultarStatusOperacional(s, dia.codigo)); }, "10000",
         [](Dia &, const QStringList &campos) {
             return exige(campos.at(6) == "IPFIX" && campos.at(7) == "192.168.001.050", "rede configurada no status");
         }},
        {"sessão anterior", "ConsultarNumeroSessao",
         [](Dia &dia, int s) { return QByteArray(driver().ConsultarNumeroSessao(s, dia.codigo, dia.sessaoAnterior)); },
         "", {}},
        {"sessão que não existe", "ConsultarNumeroSessao",
         [](Dia &dia, int s) { return QByteArray(driver().ConsultarNumeroSessao(s, dia.codigo, 1)); }, "11003", {}},
    };
}

// The MF-e day, run after the emulator restarts in MF-e mode with a fresh code: activation in
// Ceará, its status, the three-network configuration, the status that shows them, and the restart.
QVector<TesteCadeia::Passo> diaDoMfe()
{
    using Dia = TesteCadeia::Dia;
    return {
        {"ativação no Ceará", "AtivarSAT",
         [](Dia &dia, int s) {
             return QByteArray(driver().AtivarSAT(s, 1, dia.codigo, utf8(cnpjContribuinte()), ufDoCeara));
         },
         "04000", {}},
        {"status do MF-e", "ConsultarStatusOperacionalMFE",
         [](Dia &dia, int s) { return QByteArray(driver().ConsultarStatusOperacionalMFE(s, dia.codigo)); }, "10000",
         [](Dia &, const QStringList &campos) {
             return exige(campos.at(28) == "2" && campos.at(29) == "23", "ativado no Ceará");
         }},
        {"três redes por prioridade", "ConfigurarInterfaceDeRedeMFE",
         [](Dia &dia, int s) { return QByteArray(driver().ConfigurarInterfaceDeRedeMFE(s, dia.codigo, redesDoMfe())); },
         "12000", {}},
        {"redes no status", "ConsultarStatusOperacionalMFE",
         [](Dia &dia, int s) { return QByteArray(driver().ConsultarStatusOperacionalMFE(s, dia.codigo)); }, "10000",
         [](Dia &, const QStringList &campos) {
             const QString ssid = textoDoElemento(utf8(campos.at(33)), "SSID");
             return exige(campos.at(32) == "WIFI" && ssid == ssidDaLoja && campos.at(34).contains("<lanIP>10.0.0.5<")
                              && campos.at(35).contains("<tipoInter>GPR1<") && campos.at(36).isEmpty()
                              && campos.at(7) == "010.000.000.005",
                          "as três redes na ordem, o SSID intacto: " + ssid);
         }},
        {"reinício", "ReiniciarMFE", [](Dia &dia, int s) { return QByteArray(driver().ReiniciarMFE(s, dia.codigo)); },
         "20000", {}},
    };
}

} // namespace

// A failure here makes QtTest skip every test function in the class, so a chain that does not
// start gives one diagnostic instead of a cascade of failures.
void TesteCadeia::initTestCase()
{
    m_cadeia = std::make_unique<CadeiaEmTeste>();
    QVERIFY2(m_cadeia->inicia(), qPrintable(m_cadeia->diagnostico()));
    // This is the first code of the day. It changes during primeiroDia and is reset in
    // mfeComSuasTresChamadas.
    m_dia.codigo = utf8(codigo());
}

void TesteCadeia::cleanupTestCase()
{
    // Destroys the chain explicitly while QtTest is still running, instead of leaving it until the
    // test object is deleted.
    m_cadeia.reset();
}

// Cada resposta é conferida pela disposição da sua função; a consulta de sessão devolve a
// resposta guardada, que se confere pela função e sessão de origem.
void TesteCadeia::executaPassos(const QVector<Passo> &passos, const ConferenciaDeRespostas &conferencia)
{
    for (const Passo &passo : passos) {
        // Example: with m_sessao at 100000, the first step runs as session 100001 and the next as
        // 100002. The counter only grows in this class.
        const int sessao = ++m_sessao;
        const QByteArray resposta = passo.chama(m_dia, sessao);
        // An empty codigoEsperado marks a session lookup. Its answer is the one stored for the
        // previous step, so the check uses that step's function and session, not
        // ConsultarNumeroSessao and the new session.
        const bool guardada = passo.codigoEsperado.isEmpty();
        const QString problema = guardada ? conferencia.problema(m_dia.funcaoAnterior, m_dia.sessaoAnterior, resposta)
                                          : conferencia.problema(passo.funcao, sessao, resposta);
        const QString contexto = QStringLiteral("%1: %2 [%3]").arg(passo.descricao).arg(problema).arg(
            QString::fromUtf8(resposta.left(300)));
        // Stops the test at the first bad step. contexto shows the step name, the problem and at
        // most 300 bytes of the answer.
        QVERIFY2(problema.isEmpty(), qPrintable(contexto));
        const QStringList campos = LeituraDaResposta::campos(QString::fromUtf8(resposta));
        if (guardada)
            QVERIFY2(resposta == m_dia.respostaAnterior, qPrintable(contexto));
        else
            QVERIFY2(utf8(campos.at(1)) == passo.codigoEsperado, qPrintable(contexto));
        // The step's own check runs last and may update Dia, as the sale step does with its key.
        if (passo.confere) {
            const QString propria = passo.confere(m_dia, campos);
            QVERIFY2(propria.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(passo.descricao, propria)));
        }
        // Recorded after every step, lookups included, so a lookup always refers to the step just
        // before it.
        m_dia.funcaoAnterior = passo.funcao;
        m_dia.sessaoAnterior = sessao;
        m_dia.respostaAnterior = resposta;
    }
}

void TesteCadeia::primeiroDiaDeUmSat()
{
    // The São Paulo UF, the taxpayer CNPJ and the emulator serial are what ConferenciaDeRespostas
    // checks the answers of this sequence against.
    executaPassos(primeiroDia(), ConferenciaDeRespostas({ufDeSaoPaulo, cnpjContribuinte(), CadeiaEmTeste::numeroDeSerie()}));
}

// Ida: o teste fim a fim leva o texto no XML. Volta: o CF-e de teste (base64 no campo 6) o traz de
// novo. É o teste fim a fim porque a venda recusa um infCpl acima de 5000 caracteres, como o
// equipamento; o transporte é o mesmo.
void TesteCadeia::argumentosChegamIntactos()
{
    const QString texto = textoComSeparadores();
    VendaDeTeste venda;
    venda.extra = QStringLiteral("<infAdic><infCpl>%1</infCpl></infAdic>").arg(texto);
    const QByteArray xml = venda.xml();
    // Makes sure the whole XML, not just infCpl, passes 1 MiB before it is sent.
    QVERIFY(xml.size() > 1024 * 1024);

    // This single call runs outside executaPassos, so it takes its own session number from
    // m_sessao.
    const int sessao = ++m_sessao;
    const QByteArray resposta(driver().TesteFimAFim(sessao, m_dia.codigo, xml));

    const ConferenciaDeRespostas conferencia({ufDeSaoPaulo, cnpjContribuinte(), CadeiaEmTeste::numeroDeSerie()});
    const QString problema = conferencia.problema("TesteFimAFim", sessao, resposta);
    QVERIFY2(problema.isEmpty(), qPrintable(problema + ": " + QString::fromUtf8(resposta.left(300))));
    const QStringList campos = LeituraDaResposta::campos(QString::fromUtf8(resposta));
    QCOMPARE(campos.at(1), QString("09000"));
    // Field 5 carries the test CF-e in base64. The text read back from infCFe/infAdic/infCpl must
    // equal the original, pipes, newlines and accents included.
    const QByteArray emitido = deBase64(campos.at(5));
    QVERIFY(textoDoElemento(emitido, "infCFe/infAdic/infCpl") == texto);
}

void TesteCadeia::doisProcessosAoMesmoTempo()
{
    const int quantos = 2;
    std::vector<std::unique_ptr<ProcessoDoProjeto>> chamadores;
    for (int i = 0; i < quantos; ++i) {
        chamadores.push_back(std::make_unique<ProcessoDoProjeto>(QStringLiteral("chamador-do-driver")));
        // Each helper process loads libdllsat.so on its own and gets a distinct session, m_sessao
        // + 1 or m_sessao + 2, so each output can be matched to its process.
        QVERIFY(chamadores.back()->inicia(
            {ProcessoDoProjeto::caminhoDe(QStringLiteral("libdllsat.so")), QString::number(m_sessao + 1 + i)}));
    }
    // Both processes are started before either is awaited, so their calls overlap. Each has 30 s
    // to finish and must exit with 0.
    for (int i = 0; i < quantos; ++i) {
        QProcess &processo = chamadores.at(i)->processo();
        QVERIFY(processo.waitForFinished(30000));
        QCOMPARE(processo.exitCode(), 0);
        // The expected output is the session as formatted by LeituraDaResposta::sessao, followed
        // by the ConsultarSAT answer fields.
        const QString esperada = sessao(m_sessao + 1 + i) + QStringLiteral("|08000|SAT em operação||");
        QCOMPARE(chamadores.at(i)->saidaPadrao(), esperada);
    }
    // Moves past the two sessions the helpers used, so later calls get new numbers.
    m_sessao += quantos;
}

void TesteCadeia::reinicioDoEmuladorMantemAtivacao()
{
    // The restart in SAT mode must keep the state: the code left by primeiroDia still opens the
    // status, and a new activation is refused with 04003.
    QVERIFY2(m_cadeia->reiniciaEmulador(CadeiaEmTeste::Modo::Sat), qPrintable(m_cadeia->diagnostico()));
    QVERIFY(m_cadeia->esperaAtender());

    const QByteArray status(driver().ConsultarStatusOperacional(++m_sessao, m_dia.codigo));
    QVERIFY2(status.contains("|10000|"), status.constData());
    const QByteArray ativacao(driver().AtivarSAT(++m_sessao, 1, m_dia.codigo, utf8(cnpjContribuinte()), ufDeSaoPaulo));
    QVERIFY2(ativacao.contains("|04003|SAT já ativado|"), ativacao.constData());
}

// Com o emulador parado, o pedido chega à porta e a resposta não vem: a biblioteca desiste no
// seu tempo limite. O emulador cai e volta no mesmo link e com o mesmo estado; o serviço reabre
// a porta (perdendo pedidos enquanto ela está fechada, como na partida) e a próxima chamada anda.
void TesteCadeia::emuladorParadoNoMeioDoPedido()
{
    // The limit object lives only inside the block, so SAT_TIMEOUT_MS is back to its previous
    // value before the emulator restarts below.
    m_cadeia->congelaEmulador();
    {
        const TempoLimiteDaBiblioteca limite(1500);
        QElapsedTimer relogio;
        relogio.start();
        const char *resposta = driver().ConsultarStatusOperacional(++m_sessao, m_dia.codigo);
        // With the 1500 ms limit, the call must take from 1400 ms up to, but not including, 21500
        // ms.
        const qint64 decorrido = relogio.elapsed();
        // The non-null check comes first, so a null pointer is reported as such instead of through
        // the string comparison.
        QVERIFY(resposta);
        QCOMPARE(resposta, "");
        // Desiste no limite, não antes; depois dele só o atraso da máquina, bem menos que o prazo
        // padrão da biblioteca (60 s), que valeria se ela ignorasse o limite.
        QVERIFY2(decorrido >= limite.milissegundos() - 100 && decorrido < limite.milissegundos() + 20000,
                 qPrintable(QString::number(decorrido)));
    }
    // Kills the frozen emulator and starts it again in SAT mode, then waits until it answers
    // before calling the library.
    m_cadeia->derrubaEmulador();
    QVERIFY2(m_cadeia->iniciaEmulador(CadeiaEmTeste::Modo::Sat), qPrintable(m_cadeia->diagnostico()));
    QVERIFY(m_cadeia->esperaAtender());

    // Outra função: um pedido do código do abandonado espera a resposta atrasada dele, ou o prazo da
    // função, antes de ir ao equipamento.
    const int sessao = ++m_sessao;
    // ConsultarSAT, a different function from the abandoned call, must get its own answer tagged
    // with the new session and 08000, not the late answer to the frozen request.
    const QByteArray resposta(driver().ConsultarSAT(sessao));
    QVERIFY2(resposta.startsWith(utf8(LeituraDaResposta::sessao(sessao) + "|08000|")), resposta.constData());
}

// O mesmo serviço, agora com um MF-e novo na porta.
void TesteCadeia::mfeComSuasTresChamadas()
{
    // The restart puts a new MF-e on the port, so the first code from codigo() is used again and
    // the checks switch to the Ceará UF.
    QVERIFY2(m_cadeia->reiniciaEmulador(CadeiaEmTeste::Modo::Mfe), qPrintable(m_cadeia->diagnostico()));
    QVERIFY(m_cadeia->esperaAtender());
    m_dia.codigo = utf8(codigo());
    executaPassos(diaDoMfe(), ConferenciaDeRespostas({ufDoCeara, cnpjContribuinte(), CadeiaEmTeste::numeroDeSerie()}));
}

void TesteCadeia::servicoParadoRespondeVazioNaHora()
{
    // paraServico must return 0. The service stays stopped for the rest of the class, so this test
    // comes last.
    QCOMPARE(m_cadeia->paraServico(), 0);
    // With a 20 s limit, a library that waited for the limit would take more than 10 s and fail
    // the check below. The empty answer must come straight from the refused connection.
    const TempoLimiteDaBiblioteca limite(20000);
    QElapsedTimer relogio;
    relogio.start();
    QCOMPARE(driver().ConsultarSAT(++m_sessao), "");
    // A conexão recusada volta na hora: só uma biblioteca que esperasse o limite chegaria perto dele.
    QVERIFY2(relogio.elapsed() < limite.milissegundos() / 2, qPrintable(QString::number(relogio.elapsed())));
}
