/*
 * Drives ControleFuncoes through m_funcoes.consulta, using requests built by pedido. It checks the
 * returned steps and results, the call that AmbienteDeControle's fake library recorded, and the
 * files and log lines left behind. Each test builds its own AmbienteDeControle and scripts the
 * library's answer for one export name before calling consulta. In the expected steps, negative
 * numbers mark the checks or stages that failed. Depending on the function, a failure such as -4
 * or -5 is either followed by more steps or ends the request. respostaDoLog and logDoEquipamento
 * give the log tests an answer whose payload decodes back to one known line.
 */
#include "TesteControleFuncoes.h"

#include "AmbienteDeControle.h"
#include "Codificacao.h"
#include "PedidosDasTelas.h"

#include <QDir>
#include <QtTest>

namespace {

// Builds a screen request for funcao with code "abcd1234", estado 35, decodBase64 "sim", a minimal
// XML and an access key, then lays mudancas over it. The rows named "sem ..." pass an empty
// QVariant for the field they leave out.
IC_param pedido(const QString &funcao, const IC_param &mudancas = {})
{
    const IC_param base = PedidosDasTelas::funcao(
        funcao, PedidosDasTelas::comCodigo("abcd1234", {{"decodBase64", "sim"},
                                                        {"estado", "35"},
                                                        {"conteudoXml", "<CFe/>"},
                                                        {"chaveCFe", "CFe35170861099008000141599000026310003024947916"}}));
    return PedidosDasTelas::alterado(base, mudancas);
}

// One log line of four '|'-separated fields. extracaoDoLog expects it as the row "12/06/2015
// 15:03:50$|SAT$|info$|nvl 2:token inicializado$$", with the timestamp 20150612150350 rewritten as
// day/month/year hour:minute:second.
const QString logDoEquipamento = "20150612150350|SAT|info|nvl 2:token inicializado\n";

// Counting from 0, field 5 of this answer follows the session "000020", codigo, the message and
// two empty fields. It holds logDoEquipamento in Base64, which is the part extracaoDoLog expects
// to find stored in LogSat.log.
QString respostaDoLog(const QString &codigo)
{
    const QByteArray bytes = logDoEquipamento.toUtf8();
    return "000020|" + codigo + "|Transferência completa|||"
           + codificacao::Codificacao::codificaBase64(bytes.constData(), bytes.size());
}

} // namespace

// Each row pairs the function name the screen sends with the export the library must receive. It
// also gives the arguments from position 2 of that call, the raw answer and the message expected
// from it. The message sits in field 2 for most answers, but in field 3 for venda and
// cancelamento, whose answers carry an extra field (1999, 0000) before it.
void TesteControleFuncoes::funcoesSimples_data()
{
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<QString>("exportacao");
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("mensagem");
    // A venda e o cancelamento leem o estado antes (o último CF-e, para a recuperação): uma a mais.
    QTest::addColumn<int>("sessoes");

    QTest::newRow("consulta") << "ConsultaMFE" << "ConsultarSAT" << QStringList{} << "000001|08000|SAT em operação||"
                              << "SAT em operação" << 1;
    QTest::newRow("reinicia") << "Reiniciar" << "ReiniciarMFE" << QStringList{"abcd1234"}
                              << "000001|20000|Reinicialização solicitada||" << "Reinicialização solicitada" << 1;
    QTest::newRow("bloqueia") << "BloquearMFE" << "BloquearSAT" << QStringList{"abcd1234"}
                              << "000001|16000|Equipamento SAT bloqueado com sucesso||"
                              << "Equipamento SAT bloqueado com sucesso" << 1;
    QTest::newRow("desbloqueia") << "DesbloquearMFE" << "DesbloquearSAT" << QStringList{"abcd1234"}
                                 << "000001|17005|SAT já desbloqueado||" << "SAT já desbloqueado" << 1;
    QTest::newRow("atualiza") << "Atualizar" << "AtualizarSoftwareSAT" << QStringList{"abcd1234"}
                              << "000001|14000|Software atualizado com sucesso||" << "Software atualizado com sucesso" << 1;
    QTest::newRow("venda") << "EnviarDadosVenda" << "EnviarDadosVenda" << QStringList{"abcd1234", "<CFe/>"}
                           << "000001|06010|1999|Erro de validação do conteúdo||" << "Erro de validação do conteúdo" << 2;
    QTest::newRow("cancelamento")
        << "CancelarUltimaVenda" << "CancelarUltimaVenda"
        << QStringList{"abcd1234", "CFe35170861099008000141599000026310003024947916", "<CFe/>"}
        << "000001|07000|0000|Cupom cancelado com sucesso||" << "Cupom cancelado com sucesso" << 2;
}

void TesteControleFuncoes::funcoesSimples()
{
    QFETCH(QString, funcao);
    QFETCH(QString, exportacao);
    QFETCH(QStringList, argumentos);
    QFETCH(QString, resposta);
    QFETCH(QString, mensagem);
    QFETCH(int, sessoes);

    AmbienteDeControle ambiente;
    ambiente.biblioteca.responde(exportacao, resposta);
    // sessoesGastas is read against this mark at the end, so only the sessions of this consulta
    // count.
    ambiente.marcaSessoes();

    const auto desfecho = m_funcoes.consulta(pedido(funcao));

    QCOMPARE(desfecho.passos, (QVector<int>{1, 2, 5}));
    // A simple function yields exactly these four keys, with valoresRetornados being the answer
    // exactly as the library gave it.
    QCOMPARE(desfecho.resultados, (IC_param{{"funcao", funcao}, {"resultado", "sucesso"},
                                            {"valoresRetornados", resposta}, {"msgRetornoSAT", mensagem}}));
    // Position 0 of the recorded call is the export name, and position 1 is not checked. The
    // function's own arguments start at position 2.
    const QStringList chamada = ambiente.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), exportacao);
    QCOMPARE(chamada.mid(2), argumentos);
    QCOMPARE(ambiente.sessoesGastas(), sessoes);
    // The activation code sent to the equipment must not show up in the log.
    QVERIFY(!ambiente.logContem("abcd1234"));
}

void TesteControleFuncoes::falhasAntesDoDriver_data()
{
    QTest::addColumn<IC_param>("pedido");
    QTest::addColumn<QVector<int>>("passos");

    // The rows show which failures stop a request. A missing function records two -5 steps and
    // never reaches step 2.
    QTest::newRow("sem funcao") << pedido("", {{"funcao", QVariant()}}) << QVector<int>{1, -5, -5};
    // "abcde" is shorter than the eight characters of "abcd1234", and the confirmation changes
    // with it, so only the length is wrong. A block then records -4, reaches 2 and ends with -5,
    // unlike a sale with the same code.
    QTest::newRow("bloqueio com código curto") << pedido("BloquearMFE", {{"codigo", "abcde"}, {"confCod", "abcde"}})
                                               << QVector<int>{1, -4, 2, -5};
    QTest::newRow("reinício sem código") << pedido("Reiniciar", {{"codigo", QVariant()}}) << QVector<int>{1, 2, -5};
    // For Log, decodBase64 is required: without it the request records -5, reaches step 2 and then
    // ends in -5. ConsultaMFE runs without it.
    QTest::newRow("log sem decodBase64") << pedido("Log", {{"decodBase64", QVariant()}})
                                         << QVector<int>{1, -5, 2, -5};
    // "abcd12345" differs from the code by one extra character, and the mismatch gives -3.
    QTest::newRow("log com confirmação diferente") << pedido("Log", {{"confCod", "abcd12345"}})
                                                   << QVector<int>{1, -3, 2, -5};
}

void TesteControleFuncoes::falhasAntesDoDriver()
{
    QFETCH(IC_param, pedido);
    QFETCH(QVector<int>, passos);
    AmbienteDeControle ambiente;
    // The request runs inside confereFalhaAntesDoDriver, which receives the call and the expected
    // steps, within this environment.
    ambiente.confereFalhaAntesDoDriver([&] { return m_funcoes.consulta(pedido); }, passos);
}

void TesteControleFuncoes::vendaSegueComCodigoInvalido()
{
    AmbienteDeControle ambiente;
    // The library answers with its own invalid-code error. The sale still reaches the driver
    // carrying the short code, and the result stays "sucesso" despite the equipment's rejection.
    ambiente.biblioteca.responde("EnviarDadosVenda", "000002|06001|0000|Código de ativação inválido||");

    const auto desfecho = m_funcoes.consulta(pedido("EnviarDadosVenda", {{"codigo", "abcde"}, {"confCod", "abcde"}}));

    QCOMPARE(desfecho.passos, (QVector<int>{1, -4, 2, 5}));
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
    QCOMPARE(ambiente.biblioteca.ultimaChamada().value(2), QString("abcde"));
}

void TesteControleFuncoes::semEstadoNemDecodificacaoAindaRoda()
{
    AmbienteDeControle ambiente;
    ambiente.biblioteca.responde("ConsultarSAT", "000003|08000|SAT em operação||");
    // The missing estado and decodBase64 each record -5, yet ConsultaMFE still goes on to steps 2
    // and 5.
    const auto desfecho = m_funcoes.consulta(pedido("ConsultaMFE", {{"estado", QVariant()}, {"decodBase64", QVariant()}}));
    QCOMPARE(desfecho.passos, (QVector<int>{1, -5, -5, 2, 5}));
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
}

void TesteControleFuncoes::semResposta()
{
    AmbienteDeControle ambiente;
    // ConsultarSAT is scripted to give no answer. "Desligar" fails with -9 after step 2, while
    // ConsultaMFE, whose export is ConsultarSAT, fails with -8.
    ambiente.biblioteca.respondeNulo("ConsultarSAT");
    QCOMPARE(m_funcoes.consulta(pedido("Desligar")).passos, (QVector<int>{1, 2, -9}));

    const auto desfecho = m_funcoes.consulta(pedido("ConsultaMFE"));
    QCOMPARE(desfecho.passos, (QVector<int>{1, 2, -8}));
    // On a null answer, only funcao and resultado "falha" come back, with no message or values.
    QCOMPARE(desfecho.resultados, (IC_param{{"funcao", "ConsultaMFE"}, {"resultado", "falha"}}));
}

// O pedido termina com o passo -1 e o resultado montado até ali.
void TesteControleFuncoes::excecaoNoDriver()
{
    AmbienteDeControle ambiente;
    // The log must carry the thrown error's text after "Erro=".
    ambiente.biblioteca.lanca("BloquearSAT");

    const auto desfecho = m_funcoes.consulta(pedido("BloquearMFE"));

    QCOMPARE(desfecho.passos, (QVector<int>{1, 2, -1}));
    QCOMPARE(desfecho.resultados, (IC_param{{"funcao", "BloquearMFE"}, {"resultado", "falha"}}));
    QVERIFY(ambiente.log.contem(5, "Exception em executa(). Erro=falha no driver"));
}

void TesteControleFuncoes::estadoOperacional_data()
{
    QTest::addColumn<IC_param>("mudancas");
    QTest::addColumn<QString>("exportacao");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QVector<int>>("passos");

    // The first row keeps the request's defaults (estado 35, code abcd1234) and uses the SAT
    // export. Only the bare value "23" selects the MF-e export; "23 - CE" does not. With an empty
    // code on MF-e, or a code too short (-4), the call carries 57213864 instead of the request's
    // code.
    QTest::newRow("SAT com código") << IC_param{} << "ConsultarStatusOperacional" << "abcd1234"
                                    << QVector<int>{1, 2, 5};
    QTest::newRow("MF-e sem código") << IC_param{{"codigo", ""}, {"estado", "23"}} << "ConsultarStatusOperacionalMFE"
                                     << "57213864" << QVector<int>{1, 2, 5};
    QTest::newRow("UF com nome não é 23") << IC_param{{"estado", "23 - CE"}} << "ConsultarStatusOperacional"
                                          << "abcd1234" << QVector<int>{1, 2, 5};
    QTest::newRow("código curto: o padrão") << IC_param{{"codigo", "abc"}, {"confCod", "abc"}}
                                            << "ConsultarStatusOperacional" << "57213864" << QVector<int>{1, -4, 2, 5};
}

void TesteControleFuncoes::estadoOperacional()
{
    QFETCH(IC_param, mudancas);
    QFETCH(QString, exportacao);
    QFETCH(QString, codigo);
    QFETCH(QVector<int>, passos);

    AmbienteDeControle ambiente;
    // In a full operational-status answer, field 17 is 20170815143005. It must come back in the
    // table as "15/08/2017 14:30:05" under "Data hora atual".
    const QString resposta = "000004|10000|Resposta com Sucesso|||900004019|DHCP|010.000.000.108|00:11:22:33:44:55|"
                             "255.255.255.000|010.000.000.001|008.008.008.008|008.008.004.004|CONECTADO|ALTO|4 GB|"
                             "260 MB|20170815143005|01.00.00|00.07||0|0|20170815140000|20170815143000|20150101|"
                             "20200131|0";
    ambiente.biblioteca.responde(exportacao, resposta);

    const auto desfecho = m_funcoes.consulta(pedido("EstadoOperacional", mudancas));

    QCOMPARE(desfecho.passos, passos);
    // Building the expected list from the call's own position 1 leaves that position unchecked. It
    // still requires exactly three entries: export, that value and the code.
    QCOMPARE(ambiente.biblioteca.ultimaChamada(), (QStringList{exportacao, ambiente.biblioteca.ultimaChamada().value(1), codigo}));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Resposta com Sucesso"));
    QVERIFY(desfecho.valor("nomeParseRetorno").endsWith("ESTADO_OPERACAO: DESBLOQUEADO"));
    QVERIFY(desfecho.valor("tabela").contains("Data hora atual$|15/08/2017 14:30:05$$"));
    // The raw answer is written unchanged to arquivoEstado.txt.
    QCOMPARE(ambiente.arquivo("arquivoEstado.txt"), resposta);
}

void TesteControleFuncoes::extracaoDoLog_data()
{
    QTest::addColumn<QString>("decodBase64");
    QTest::addColumn<QString>("codigoDeRetorno");
    QTest::addColumn<QVector<int>>("passos");
    QTest::addColumn<bool>("temTabela");

    // With decodBase64 "sim", the payload is only stored (steps 4, 5) and no table is built; with
    // "nao", step 3 decodes it into a table. Return code 15002 instead of 15000 records -10 and
    // skips storing and decoding, yet the result is still "sucesso".
    QTest::newRow("sim: só guarda") << "sim" << "15000" << QVector<int>{1, 2, 4, 5} << false;
    QTest::newRow("nao: decodifica") << "nao" << "15000" << QVector<int>{1, 2, 3, 4, 5} << true;
    QTest::newRow("em andamento") << "nao" << "15002" << QVector<int>{1, 2, -10, 5} << false;
}

void TesteControleFuncoes::extracaoDoLog()
{
    QFETCH(QString, decodBase64);
    QFETCH(QString, codigoDeRetorno);
    QFETCH(QVector<int>, passos);
    QFETCH(bool, temTabela);

    AmbienteDeControle ambiente;
    const QString resposta = respostaDoLog(codigoDeRetorno);
    ambiente.biblioteca.responde("ExtrairLogs", resposta);

    const auto desfecho = m_funcoes.consulta(pedido("Log", {{"decodBase64", decodBase64}}));

    QCOMPARE(desfecho.passos, passos);
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
    QCOMPARE(desfecho.valor("msgRetornoSAT"), QString("Transferência completa"));
    const bool extraiu = codigoDeRetorno == "15000";
    // arquivo gives "(ausente)" for a file that was not written. When the file was written,
    // LogSat.log holds the still-encoded field 5 of the answer.
    QCOMPARE(ambiente.arquivo("LogSat.log"), extraiu ? resposta.section('|', 5) : QString("(ausente)"));
    QCOMPARE(ambiente.log.contem(1, "Gravando LogSat.log"), extraiu);
    QCOMPARE(desfecho.resultados.contains("tabela"), temTabela);
    if (temTabela) {
        // Cells end in "$|" and rows in "$$". After the header and the one log row, the table ends
        // with an empty four-cell row, and the log text ends in a newline.
        QCOMPARE(desfecho.valor("tabela"), QString("Data/Hora$|Processo$|Tipo$|Detalhes$$"
                                                   "12/06/2015 15:03:50$|SAT$|info$|nvl 2:token inicializado$$"
                                                   "$|$|$|$$"));
        // arquivoLog.txt holds the decoded text, which is exactly the logDoEquipamento that was
        // encoded.
        QCOMPARE(ambiente.arquivo("arquivoLog.txt"), logDoEquipamento);
    }
    if (!extraiu)
        QVERIFY(ambiente.log.contem(
            1, "[ControleFuncoes] consultaLog(): Código de retorno incorreto: esperado 15000, recebido 15002"));
}

// Diretório atual apagado: nenhum arquivo abre, nem para o root.
void TesteControleFuncoes::diretorioSemEscrita()
{
    AmbienteDeControle ambiente;
    const QString sumido = ambiente.dir.filePath("sumido");
    QVERIFY(QDir().mkdir(sumido));
    // The directory is entered before it is removed, so the process keeps a current directory that
    // no longer exists.
    QVERIFY(QDir::setCurrent(sumido));
    QVERIFY(QDir().rmdir(sumido));
    ambiente.biblioteca.responde("ExtrairLogs", respostaDoLog("15000"));
    ambiente.biblioteca.responde("ConsultarStatusOperacional", "000005|10000|Resposta com Sucesso");

    auto desfecho = m_funcoes.consulta(pedido("Log", {{"decodBase64", "nao"}}));
    // Only the LogSat.log failure records a step (-11). Decoding and the table still go ahead, and
    // the arquivoLog.txt failure shows only in the log.
    QCOMPARE(desfecho.passos, (QVector<int>{1, 2, -11, 3, 4, 5}));
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
    QVERIFY(desfecho.valor("tabela").startsWith("Data/Hora$|Processo$|Tipo$|Detalhes$$12/06/2015"));
    QVERIFY(ambiente.log.algumaContem("Erro abrindo LogSat.log: <"));
    QVERIFY(ambiente.log.algumaContem("Erro abrindo arquivoLog.txt: <"));

    desfecho = m_funcoes.consulta(pedido("EstadoOperacional"));
    QCOMPARE(desfecho.passos, (QVector<int>{1, 2, 5}));
    // The three-field answer "000005|10000|Resposta com Sucesso" yields just three rows: session,
    // code and message. The missing directory adds no step to this function.
    QCOMPARE(desfecho.valor("tabela"),
             QString("Nome$|Valor$$Numero da sessão$|000005$$Código EEEEE$|10000$$Mensagem EEEEE$|Resposta com Sucesso$$"));
}
