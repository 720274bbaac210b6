/*
 * Checks that a sale or cancellation whose reply is lost in the chain is recovered by session
 * number, reported as unknown, or left unemitted, without a second emission, both through the
 * zunda-cli process and through the sale dialog of the real window. initTestCase starts one chain
 * whose emulator holds each reply for retencaoMs, activates the equipment and prepares venda.xml
 * and the output directories in m_dir. Both tests then depend on that shared state. The table rows
 * run in order, and each test compares the emulator's JSON state file (emitted count, stored
 * sessions, call log) before and after cutting the chain at a chosen moment.
 */
#include "TesteRecuperacaoDaVenda.h"

#include "Codificacao.h"
#include "DadosDeTeste.h"
#include "DialogVenda.h"
#include "DriverSefaz.h"
#include "JanelaEmTeste.h"
#include "JanelaNaCadeia.h"
#include "VendaDeTeste.h"
#include "ViewFuncoes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

using namespace DadosDeTeste;

namespace {

// Tempo para a ponte parar depois de o emulador emitir, com folga para uma máquina ocupada.
constexpr int retencaoMs = 5000;
// Bem acima do prazo da recuperação, do tempo limite da biblioteca (10 s) e da retenção.
constexpr int prazoDoProcessoMs = 120000;
const QString linhaDaRetencao = QStringLiteral("retida por");
const QString linhaDaRecuperacao = QStringLiteral("consultando o equipamento");

enum class Corte { PonteNaJanela, EmuladorMorto, CadeiaAlemDoPrazo };

QByteArray leArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    // A missing file reads as "(ausente)", which is not valid JSON, so estado() yields an empty
    // object and emitidos() yields 0.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(ausente)");
}

void escreve(const QString &caminho, const QByteArray &conteudo)
{
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

// O zunda-cli como processo, com o código no ambiente e os arquivos dele no diretório do teste.
struct Execucao
{
    std::unique_ptr<ProcessoDoProjeto> processo;
    int saida = -1;
    QJsonObject json;

    bool termina()
    {
        if (!processo->processo().waitForFinished(prazoDoProcessoMs))
            return false;
        // A crashed process gets -1, so it never matches an expected exit code of 0 or 3.
        saida = processo->processo().exitStatus() == QProcess::NormalExit ? processo->processo().exitCode() : -1;
        // Output that is not a JSON object leaves json empty, so later comparisons fail instead of
        // reading stale data.
        json = QJsonDocument::fromJson(processo->saidaPadrao().toUtf8()).object();
        return true;
    }
    QString diagnostico() { return processo->saidaPadrao() + processo->saidaDeErro(); }
    // O número que o zunda-cli disse usar antes de chamar.
    int sessaoAnunciada()
    {
        static const QRegularExpression anuncio(QStringLiteral("zunda-cli: sessão (\\d+): enviando"));
        // With no matching line, captured(1) is empty and toInt() gives 0, which respostaPerdida
        // rejects by requiring sessao > 0.
        return anuncio.match(processo->saidaDeErro()).captured(1).toInt();
    }
};

} // namespace

// Needed so QTest::addColumn<Corte> and QFETCH can carry the enum through the data table.
Q_DECLARE_METATYPE(Corte)

TesteRecuperacaoDaVenda::TesteRecuperacaoDaVenda(LogDeTeste &log)
    : m_log(log)
{
}

void TesteRecuperacaoDaVenda::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_cadeia = std::make_unique<CadeiaEmTeste>();
    // Set before inicia so the emulator holds every reply for 5 s after emitting, which gives the
    // tests a window to stop the bridge.
    m_cadeia->defineRetencaoDaVenda(retencaoMs);
    QVERIFY2(m_cadeia->inicia(), qPrintable(m_cadeia->diagnostico()));
    const QByteArray codigoDeAtivacao = codigo().toUtf8();
    DriverSefaz &driver = CadeiaEmTeste::driver();
    // The chain must answer activation with 04000 and the signature association with 13000.
    // Otherwise no sale in this class can be emitted.
    QVERIFY(QByteArray(driver.AtivarSAT(900001, 1, codigoDeAtivacao, cnpjContribuinte().toUtf8(), 35)).contains("|04000|"));
    QVERIFY(QByteArray(driver.AssociarAssinatura(900002, codigoDeAtivacao,
                                                 (cnpjSoftwareHouse() + cnpjContribuinte()).toUtf8(),
                                                 assinaturaAC().toUtf8()))
                .contains("|13000|"));
    escreve(arquivo(QStringLiteral("venda.xml")), VendaDeTeste().xml());
    // cfe receives the CLI's files, dados is its data directory, and consultado receives the files
    // of the later sessao query.
    for (const char *diretorio : {"cfe", "dados", "consultado"})
        QVERIFY(QDir().mkpath(arquivo(QLatin1String(diretorio))));
}

void TesteRecuperacaoDaVenda::cleanupTestCase()
{
    m_cadeia.reset();
}

QJsonObject TesteRecuperacaoDaVenda::estado() const
{
    // Every helper below rereads this file, so each value reflects the emulator at the moment of
    // the call.
    return QJsonDocument::fromJson(leArquivo(m_cadeia->arquivoDeEstado(CadeiaEmTeste::Modo::Sat))).object();
}

int TesteRecuperacaoDaVenda::emitidos() const
{
    return estado().value(QStringLiteral("numeroDoUltimoCFe")).toInt();
}

QString TesteRecuperacaoDaVenda::respostaGuardada(int sessao) const
{
    // Returns the stored reply of the session with that number, or an empty string when the
    // equipment kept none.
    for (const QJsonValue &guardada : estado().value(QStringLiteral("sessoes")).toArray())
        if (guardada.toObject().value(QStringLiteral("numero")).toInt() == sessao)
            return guardada.toObject().value(QStringLiteral("resposta")).toString();
    return QString();
}

int TesteRecuperacaoDaVenda::chamadasRecebidas(const QString &funcao) const
{
    int chamadas = 0;
    for (const QJsonValue &linha : estado().value(QStringLiteral("log")).toArray())
        chamadas += linha.toString().endsWith(funcao + QStringLiteral(" recebido")) ? 1 : 0;
    return chamadas;
}

void TesteRecuperacaoDaVenda::respostaPerdida_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<Corte>("corte");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("recuperacao");
    QTest::addColumn<int>("novosCFe");

    // Na ordem: o cancelamento cancela a venda recuperada na linha anterior.
    QTest::newRow("venda, ponte parada na janela") << "vender" << Corte::PonteNaJanela << 0 << "recuperada" << 1;
    QTest::newRow("cancelamento, ponte parada na janela") << "cancelar" << Corte::PonteNaJanela << 0 << "recuperada" << 1;
    // Sem o estado de antes do envio, o "sessão não existe" não prova nada: o equipamento pode só
    // ter esquecido a sessão.
    QTest::newRow("venda, emulador morto antes de emitir") << "vender" << Corte::EmuladorMorto << 3 << "desconhecida" << 0;
    // Recovery is limited to 3 here, so the CLI gives up while the service is down even though the
    // emulator did emit. The sessao command must then fetch the result.
    QTest::newRow("venda, cadeia fora além do prazo") << "vender" << Corte::CadeiaAlemDoPrazo << 3 << "desconhecida" << 1;
}

void TesteRecuperacaoDaVenda::respostaPerdida()
{
    QFETCH(QString, comando);
    QFETCH(Corte, corte);
    QFETCH(int, saida);
    QFETCH(QString, recuperacao);
    QFETCH(int, novosCFe);

    // Both counts are taken before any cut so the comparisons below measure only this row.
    const int emitidosAntes = emitidos();
    const int cancelamentosAntes = chamadasRecebidas(QStringLiteral("CancelarUltimaVenda"));
    // Killed before the CLI starts, so nothing can be emitted for its session.
    if (corte == Corte::EmuladorMorto)
        m_cadeia->derrubaEmulador();

    QStringList argumentos{comando};
    if (comando == QLatin1String("vender"))
        argumentos << arquivo(QStringLiteral("venda.xml"));
    argumentos << "--destino" << arquivo(QStringLiteral("cfe")) << "--dir" << arquivo(QStringLiteral("dados"))
               << "--json" << "--recuperacao" << (corte == Corte::CadeiaAlemDoPrazo ? "3" : "60");
    Execucao cli;
    cli.processo = std::make_unique<ProcessoDoProjeto>(QStringLiteral("zunda-cli"));
    cli.processo->defineAmbiente(QStringLiteral("ZUNDA_CODIGO"), codigo());
    QVERIFY(cli.processo->inicia(argumentos));

    if (corte == Corte::EmuladorMorto) {
        // Once the CLI is recovering, a fresh emulator comes up without the session. That is the
        // case the data table expects as exit 3 and "desconhecida".
        QVERIFY2(!cli.processo->esperaLinhaDeErro(linhaDaRecuperacao, 60000).isEmpty(), qPrintable(cli.diagnostico()));
        QVERIFY(m_cadeia->iniciaEmulador(CadeiaEmTeste::Modo::Sat));
    } else {
        // O número sai antes da chamada; o emulador avisa quando emitiu e segura a resposta dele.
        QVERIFY2(!cli.processo->esperaLinhaDeErro(QStringLiteral(": enviando"), 30000).isEmpty(), qPrintable(cli.diagnostico()));
        // The session is zero-padded to six digits. For example, session 42 is awaited as "sessão
        // 000042 retida por".
        const QString retencao = QStringLiteral("sessão %1 %2").arg(cli.sessaoAnunciada(), 6, 10, QLatin1Char('0')).arg(linhaDaRetencao);
        QVERIFY2(!m_cadeia->emulador().esperaLinhaDeErro(retencao, 30000).isEmpty(), qPrintable(m_cadeia->diagnostico()));
        // Stopping the bridge while the emulator still holds the reply makes that reply vanish
        // after the sale was emitted.
        QCOMPARE(m_cadeia->paraServico(), 0);
        if (corte == Corte::PonteNaJanela) {
            QVERIFY2(!cli.processo->esperaLinhaDeErro(linhaDaRecuperacao, 30000).isEmpty(), qPrintable(cli.diagnostico()));
            // The service returns only after the CLI announces recovery, so the reply is recovered
            // by session rather than resent.
            QVERIFY(m_cadeia->iniciaServico());
        }
    }
    QVERIFY2(cli.termina(), qPrintable(cli.diagnostico()));
    if (corte == Corte::CadeiaAlemDoPrazo)
        QVERIFY(m_cadeia->iniciaServico() && m_cadeia->esperaAtender());

    QVERIFY2(cli.saida == saida, qPrintable(cli.diagnostico()));
    const int sessao = cli.sessaoAnunciada();
    QVERIFY2(sessao > 0, qPrintable(cli.diagnostico()));
    // The JSON must name the same session that stderr announced before the call.
    QCOMPARE(cli.json.value(QStringLiteral("sessao")).toInt(), sessao);
    QCOMPARE(cli.json.value(QStringLiteral("recuperacao")).toString(), recuperacao);
    QCOMPARE(emitidos(), emitidosAntes + novosCFe);
    const QString guardada = respostaGuardada(sessao);

    if (recuperacao == QLatin1String("recuperada")) {
        // A chave é a do CF-e que o emulador emitiu; o arquivo gravado é esse CF-e.
        const QString chave = cli.json.value(QStringLiteral("chave")).toString();
        // The emulator stores the last key without its prefix, so the test adds "CFe" to it.
        QCOMPARE(chave, QStringLiteral("CFe") + estado().value(QStringLiteral("ultimoCFe")).toString());
        // Fields of the stored reply are pipe-separated and zero-based: field 8 holds the key and
        // field 6 the CF-e in base64.
        QCOMPARE(guardada.section(QLatin1Char('|'), 8, 8), chave);
        QCOMPARE(leArquivo(cli.json.value(QStringLiteral("arquivo")).toString()),
                 codificacao::Codificacao::decodificaBase64(guardada.section(QLatin1Char('|'), 6, 6).toLatin1()));
        // Um cancelamento só: o equipamento recebeu um pedido de cancelamento a mais.
        if (comando == QLatin1String("cancelar"))
            QCOMPARE(chamadasRecebidas(QStringLiteral("CancelarUltimaVenda")), cancelamentosAntes + 1);
    } else if (recuperacao == QLatin1String("naoEmitida")) {
        QCOMPARE(cli.json.value(QStringLiteral("resultado")).toString(), QStringLiteral("nao emitido"));
        QVERIFY2(cli.json.value(QStringLiteral("erro")).toString().contains(QStringLiteral("É seguro enviar de novo")),
                 qPrintable(cli.diagnostico()));
        QVERIFY(guardada.isEmpty());
        // De novo, com a cadeia inteira: um CF-e.
        Execucao outra;
        outra.processo = std::make_unique<ProcessoDoProjeto>(QStringLiteral("zunda-cli"));
        outra.processo->defineAmbiente(QStringLiteral("ZUNDA_CODIGO"), codigo());
        QVERIFY(outra.processo->inicia(argumentos));
        QVERIFY2(outra.termina() && outra.saida == 0, qPrintable(outra.diagnostico()));
        QCOMPARE(emitidos(), emitidosAntes + 1);
    } else {
        // Desconhecido: o número para conferir depois, e a consulta grava o CF-e como o vender.
        QCOMPARE(cli.json.value(QStringLiteral("resultado")).toString(), QStringLiteral("desconhecido"));
        // The error message tells the operator the exact command for checking later. For example,
        // session 7 must show "zunda-cli sessao 7".
        QVERIFY2(cli.json.value(QStringLiteral("erro")).toString().contains(QStringLiteral("zunda-cli sessao %1").arg(sessao)),
                 qPrintable(cli.diagnostico()));
        // With the emulator killed, nothing was emitted or stored, so there is nothing to query.
        if (novosCFe == 0) {
            QVERIFY(guardada.isEmpty());
            return;
        }
        Execucao consulta;
        consulta.processo = std::make_unique<ProcessoDoProjeto>(QStringLiteral("zunda-cli"));
        consulta.processo->defineAmbiente(QStringLiteral("ZUNDA_CODIGO"), codigo());
        // The query writes to its own directory, so its file cannot be confused with one the sale
        // might have written.
        QVERIFY(consulta.processo->inicia({"sessao", QString::number(sessao), "--destino", arquivo(QStringLiteral("consultado")),
                                           "--dir", arquivo(QStringLiteral("dados")), "--json"}));
        QVERIFY2(consulta.termina() && consulta.saida == 0, qPrintable(consulta.diagnostico()));
        const QString chave = QStringLiteral("CFe") + estado().value(QStringLiteral("ultimoCFe")).toString();
        QCOMPARE(consulta.json.value(QStringLiteral("chave")).toString(), chave);
        QCOMPARE(consulta.json.value(QStringLiteral("campos")).toObject().value(QStringLiteral("chaveConsulta")).toString(), chave);
        // The file name drops the "CFe" prefix. For example, key "CFe123" gives
        // consultado/AD123.xml, whose contents must equal the decoded field 6.
        QCOMPARE(leArquivo(arquivo(QStringLiteral("consultado/AD")) + chave.mid(3) + QStringLiteral(".xml")),
                 codificacao::Codificacao::decodificaBase64(guardada.section(QLatin1Char('|'), 6, 6).toLatin1()));
    }
}

// A primeira linha da tabela pela janela: o diálogo mostra o andamento, não deixa enviar de novo,
// e depois a venda recuperada com o botão do extrato.
void TesteRecuperacaoDaVenda::dialogoDeVenda()
{
    limpaEstadoDaTela();
    JanelaNaCadeia janela(m_log);
    janela.clica(QStringLiteral("toolButton_Ativacao"));
    janela.digita(QStringLiteral("lineEdit_codigo"), codigo());
    janela.digita(QStringLiteral("lineEdit_confCodigo"), codigo());
    janela.clica(QStringLiteral("toolButton_Funcao"));
    janela.clica(QStringLiteral("pushButton_Vender"));
    // Clicking Vender opens DialogVenda as the active modal widget, and all later clicks go to it.
    auto *dialogo = qobject_cast<DialogVenda *>(QApplication::activeModalWidget());
    QVERIFY(dialogo);
    // Set before clicking pushButton_abrirArquivo so that click loads venda.xml.
    janela.tela.arquivoParaAbrir = arquivo(QStringLiteral("venda.xml"));
    clicaEm(dialogo, QStringLiteral("pushButton_abrirArquivo"));
    const int emitidosAntes = emitidos();
    // Each executa emission is one request to the chain, so the count proves that the dialog sent
    // only once.
    QSignalSpy pedidos(janela.janela()->findChild<ViewFuncoes *>(), &ViewFuncoes::executa);
    clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));

    // The bridge is stopped only after the emulator reports that it is holding the reply, so the
    // sale is already emitted when the reply is lost.
    QVERIFY2(!m_cadeia->emulador().esperaLinhaDeErro(linhaDaRetencao, 30000).isEmpty(), qPrintable(m_cadeia->diagnostico()));
    QCOMPARE(m_cadeia->paraServico(), 0);
    auto *andamento = dialogo->findChild<QLabel *>(QStringLiteral("label_recuperacao"));
    QVERIFY(QTest::qWaitFor([andamento] { return andamento->text().contains(linhaDaRecuperacao); }, 30000));
    QVERIFY(!dialogo->findChild<QPushButton *>(QStringLiteral("pushButton_Enviar"))->isEnabled());
    QVERIFY(dialogo->findChild<QPushButton *>(QStringLiteral("pushButton_pararDeEsperar"))->isEnabled());
    // A click on the disabled send button must not add a request, so pedidos stays at 1 below.
    clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    QCOMPARE(pedidos.count(), 1);
    // The service comes back while the dialog is recovering, so the recovery finds the stored
    // session.
    QVERIFY(m_cadeia->iniciaServico());

    QVERIFY(janela.esperaFim(pedidos));
    QCOMPARE(emitidos(), emitidosAntes + 1);
    const QString chave = QStringLiteral("CFe") + estado().value(QStringLiteral("ultimoCFe")).toString();
    QVERIFY2(dialogo->findChild<QTextEdit *>(QStringLiteral("textEdit_resp"))->toPlainText().contains(
                 QStringLiteral("Chave de Consulta: ") + chave),
             qPrintable(andamento->text()));
    QVERIFY2(andamento->text().contains(QStringLiteral("recuperada")), qPrintable(andamento->text()));
    QVERIFY(dialogo->findChild<QPushButton *>(QStringLiteral("pushButton_verExtrato"))->isEnabled());
    // The window saves the recovered CF-e in resultCFe under the same AD-plus-key name, and the
    // file must contain the key.
    QVERIFY(janela.arquivo(QStringLiteral("resultCFe/AD") + chave.mid(3) + QStringLiteral(".xml")).contains(chave));
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}
