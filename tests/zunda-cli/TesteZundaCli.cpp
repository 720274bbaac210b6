/*
 * End-to-end tests of the zunda-cli executable against a real chain of emulator and service,
 * started once in SAT mode. Each run goes through roda, which aborts the whole program if an
 * activation code would appear on the command line or shows up in standard output or standard
 * error. Arguments come from argumentosDe, which maps "@name" to files in the shared temporary
 * directory filled by initTestCase and always appends --dir. usaModo restarts the emulator only
 * when the mode changes. Rows reuse the equipment state left by earlier ones, so the table order
 * matters: activation before status, a sale before its session and cancellation, and a code change
 * before the old code is refused.
 */
#include "TesteZundaCli.h"

#include "DadosDeTeste.h"
#include "DadosDoExtrato.h"
#include "ExecucaoDoCli.h"
#include "PortaLivre.h"
#include "ProcessoDoProjeto.h"
#include "PseudoTerminal.h"
#include "TesteVerificacaoDeSaude.h"
#include "VendaDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace DadosDeTeste;

// Lets QTest carry the mode in a data column.
Q_DECLARE_METATYPE(CadeiaEmTeste::Modo)

namespace {

// Every code here, plus the default and emergency ones, goes into m_codigos, the list of strings
// that roda forbids in arguments and output.
const QByteArray codigoDeFabrica = "00000000";
const QByteArray codigoNovo = "NovoSegredo22";
const QByteArray codigoDoMfe = "SegredoDoMfe7";
// O código de outro usuário, num arquivo que todos leem.
const QByteArray codigoAlheio = "CodigoAlheio9";
// A senha da rede sem fio volta nos documentos de rede do estado do MF-e.
const QByteArray senhaDoWifi = "SenhaDoWifi9";

// The key text of the extract fixtures, with the "CFe" prefix as printed.
const QString chaveDaVenda = QStringLiteral("CFe") + DadosDoExtrato::chaveDaVenda();

// O tipo do nó (arquivo, FIFO, dispositivo...) sem seguir link; 0 quando não existe.
mode_t tipoDoNo(const QString &caminho)
{
    struct stat st;
    // lstat does not follow links, so a symlink reports as a link; only the type bits are kept,
    // and a failure gives 0.
    return lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// A rede como num arquivo escrito à mão: uma marca por linha.
QByteArray redeEmLinhas()
{
    // A line break goes between each pair of adjacent tags, plus a final newline; the MF-e file
    // appends a config block to this.
    return redeCabeada().toUtf8().replace("><", ">\n<") + '\n';
}

} // namespace

void TesteZundaCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A failed start prints the chain's own diagnostic.
    QVERIFY2(m_cadeia.inicia(CadeiaEmTeste::Modo::Sat), qPrintable(m_cadeia.diagnostico()));
    m_codigos = QStringList{codigo(), codigoDeEmergencia(), QString::fromLatin1(codigoNovo), QString::fromLatin1(codigoDoMfe),
                            QString::fromLatin1(codigoAlheio)};
    // Owner-only files, because the CLI refuses a code file that others can read.
    escreve(QStringLiteral("codigo"), codigo().toUtf8(), true);
    escreve(QStringLiteral("fabrica"), codigoDeFabrica, true);
    escreve(QStringLiteral("novo"), codigoNovo, true);
    escreve(QStringLiteral("mfe"), codigoDoMfe, true);
    // The same code, readable by group and others, for the rows that expect that refusal.
    escreve(QStringLiteral("aberto"), codigo().toUtf8());
    escreve(QStringLiteral("assinatura"), assinaturaAC().toLatin1());
    escreve(QStringLiteral("venda.xml"), VendaDeTeste().xml());
    escreve(QStringLiteral("ruim.xml"), "isto não é XML <CFe>");
    VendaDeTeste comCnpjErrado;
    // A consumer CNPJ with a wrong check digit: the pre-send check reports it as 1235, and the
    // equipment rejects the sale with 06010.
    comCnpjErrado.consumidor = QStringLiteral("<dest><CNPJ>11222333000182</CNPJ></dest>");
    escreve(QStringLiteral("venda-cnpj-errado.xml"), comCnpjErrado.xml());
    escreve(QStringLiteral("rede.xml"), redeEmLinhas());
    // The MF-e network file carries the Wi-Fi password inside <codigo>; roda checks that it never
    // reaches output, and status shows it masked.
    escreve(QStringLiteral("rede-mfe.xml"),
            redeEmLinhas() + "<config><tipoInter>WIFI</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy>"
                              "<SSID>LOJA</SSID><codigo>" + senhaDoWifi + "</codigo><seg>WPA2</seg></config>\n");
    escreve(QStringLiteral("certificado.pem"), certificado());
    escreve(QStringLiteral("cfe-venda.xml"), DadosDoExtrato::venda());
    escreve(QStringLiteral("cfe-cancelamento.xml"), DadosDoExtrato::cancelamento());
    escreve(QStringLiteral("cfe-chave-errada.xml"), DadosDoExtrato::vendaComDigitoErrado());
    // Destination directory for saved CF-e files; the session row expects a file whose name starts
    // with cfe/AD.
    QDir().mkpath(arquivo(QStringLiteral("cfe")));
}

// On a failed open, QVERIFY marks the test failed and leaves only this helper, not its caller.
// Permissions are set after writing: owner read and write only, or also read for group and others.
void TesteZundaCli::escreve(const QString &nome, const QByteArray &conteudo, bool soDoDono) const
{
    QFile arquivo(this->arquivo(nome));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
    arquivo.setPermissions(soDoDono ? QFile::ReadOwner | QFile::WriteOwner
                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
}

QString TesteZundaCli::arquivo(const QString &nome) const
{
    return m_dir.filePath(nome);
}

// "@nome" vira o caminho do arquivo do teste; "@ultimaSessao", o último número que o zunda-cli sorteou.
QStringList TesteZundaCli::argumentosDe(const QStringList &modelo) const
{
    // "@ultimaSessao" takes the last non-empty line of the sessions file under the home directory.
    // If the file cannot be read, value(-1) passes an empty argument.
    QStringList argumentos;
    for (const QString &argumento : modelo) {
        if (argumento == QLatin1String("@ultimaSessao")) {
            QFile usadas(QDir::home().filePath(QStringLiteral(".local/state/zunda/sessoes-usadas")));
            usadas.open(QIODevice::ReadOnly);
            const QStringList numeros = QString::fromLatin1(usadas.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            argumentos << numeros.value(numeros.size() - 1);
        } else {
            // Any other "@" argument, even one that names no existing file, becomes a path in the
            // temporary directory.
            argumentos << (argumento.startsWith(QLatin1Char('@')) ? arquivo(argumento.mid(1)) : argumento);
        }
    }
    // --dir is always appended last, so every run keeps its data inside the temporary directory.
    return argumentos << QStringLiteral("--dir") << arquivo(QStringLiteral("dados"));
}

// Nenhum código na linha do processo, na saída nem no erro; sem terminal, nenhuma linha de andamento.
ExecucaoDoCli TesteZundaCli::roda(const QStringList &argumentos, const QByteArray &entrada)
{
    // Checked before starting the process, so a code never reaches a process command line. qFatal
    // ends the whole run instead of failing a single row.
    for (const QString &codigo : qAsConst(m_codigos))
        for (const QString &argumento : argumentos)
            if (argumento.contains(codigo))
                qFatal("um código de ativação iria na linha de comando: %s", qPrintable(argumento));
    const ExecucaoDoCli execucao = ExecucaoDoCli::roda(argumentos, entrada);
    // The Wi-Fi password is checked only in the output; it travels inside a file, never as an
    // argument.
    for (const QString &codigo : m_codigos + QStringList{QString::fromLatin1(senhaDoWifi)})
        if (execucao.padrao.contains(codigo) || execucao.erro.contains(codigo))
            qFatal("o código de ativação apareceu na saída de: %s", qPrintable(argumentos.join(' ')));
    return execucao;
}

bool TesteZundaCli::usaModo(CadeiaEmTeste::Modo modo)
{
    // The emulator is restarted only on a real mode change; the rows are grouped by mode, so this
    // happens at most once per group.
    if (modo == m_modo)
        return true;
    m_modo = modo;
    // After a restart, the chain must answer twice before the next command runs.
    return m_cadeia.reiniciaEmulador(modo) && esperaCadeiaLivre();
}

// Com a máquina carregada, uma sondagem que passou do tempo ainda pode ter a resposta a caminho,
// e o serviço a entregaria ao próximo processo que falar: a segunda sondagem a recolhe antes dele.
bool TesteZundaCli::esperaCadeiaLivre()
{
    // The && stops at the first probe that fails.
    return m_cadeia.esperaAtender() && m_cadeia.esperaAtender();
}

void TesteZundaCli::comandos_data()
{
    QTest::addColumn<CadeiaEmTeste::Modo>("modo");
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<int>("saida");
    // Trecho da saída para quem lê no terminal; vazio: não roda sem --json.
    QTest::addColumn<QString>("linha");
    // "caminho=valor" no objeto JSON; vazio: não roda com --json. Com os dois, roda duas vezes.
    QTest::addColumn<QString>("json");

    const auto sat = CadeiaEmTeste::Modo::Sat;
    const auto mfe = CadeiaEmTeste::Modo::Mfe;
    const QStringList comCodigo{"--codigo-arquivo", "@codigo"};
    const QStringList cnpjs{"--cnpj", "61.099.008/0001-41", "--cnpj-software-house", cnpjSoftwareHouse(),
                            "--assinatura-arquivo", "@assinatura"};
    const QByteArray nada;

    // Entrada inválida: uma linha, saída 2, antes do equipamento.
    QTest::newRow("vender sem XML") << sat << QStringList{"vender", "@ruim.xml"} + comCodigo << nada << 2
                                    << "" << "resultado=uso";
    QTest::newRow("vender sem arquivo") << sat << QStringList{"vender", "@nao-existe.xml"} + comCodigo << nada << 2
                                        << "" << "erro=arquivo não encontrado ou ilegível: " + arquivo("nao-existe.xml");
    QTest::newRow("CNPJ com dígito errado") << sat << QStringList{"ativar", "--cnpj", "61099008000142", "--uf", "35"}
                                                          + comCodigo
                                            << nada << 2 << "" << "resultado=uso";
    // Only the JSON run happens here; the expected exit code 2 is also its "saida" field.
    QTest::newRow("UF desconhecida") << sat << QStringList{"status", "--uf", "99"} << nada << 2 << "" << "saida=2";
    QTest::newRow("código legível por outros") << sat << QStringList{"bloquear", "--codigo-arquivo", "@aberto"}
                                               << nada << 2 << "" << "resultado=uso";
    QTest::newRow("opção desconhecida") << sat << QStringList{"consultar", "--codigo", "x"} << nada << 2 << ""
                                        << "resultado=uso";
    QTest::newRow("sem código") << sat << QStringList{"bloquear"} << nada << 2 << "" << "resultado=uso";
    QTest::newRow("opção desconhecida, em português") << sat << QStringList{"consultar", "--naoexiste"} << nada << 2
                                                      << "" << "erro=opção desconhecida: --naoexiste";
    QTest::newRow("reiniciar no SAT") << sat << QStringList{"reiniciar"} + comCodigo << nada << 2 << ""
                                      << "erro=reiniciar é só do MF-e (--uf 23)";
    QTest::newRow("rede sem o resto") << sat << QStringList{"rede"} + comCodigo << nada << 2 << "" << "resultado=uso";
    QTest::newRow("ajuda do grupo rede") << sat << QStringList{"rede", "--help"} << nada << 0
                                         << "rede configurar ARQUIVO" << "";
    QTest::newRow("versão do verificar") << sat << QStringList{"verificar", "-V"} << nada << 0 << "zunda-cli " << "";
    QTest::newRow("extrato ignora o código") << sat << QStringList{"extrato", "@cfe-venda.xml", "--pdf", "@extrato.pdf"}
                                                           + comCodigo
                                             << nada << 0 << "Extrato da venda" << "";
    QTest::newRow("opções comuns antes do subcomando") << sat << QStringList{"--uf", "35", "--json", "consultar"} << nada
                                                       << 0 << "" << "campos.codigoRetorno=08000";

    // O SAT, da fábrica à troca de código.
    QTest::newRow("consultar") << sat << QStringList{"consultar"} << nada << 0 << "08000 - SAT em operação"
                               << "campos.codigoRetorno=08000";
    // The code is read from standard input. This row runs before "ativar", while the equipment is
    // still in its factory state.
    QTest::newRow("status de fábrica") << sat << QStringList{"status", "--codigo-stdin"} << codigoDeFabrica + "\n"
                                       << 0 << "" << "campos.ESTADO_OPERACAO=0";
    QTest::newRow("ativar") << sat << QStringList{"ativar", "--cnpj", "61.099.008/0001-41", "--uf", "35"} + comCodigo
                            << nada << 0 << "04000 - Ativado corretamente" << "";
    // The previous row activated the equipment, so activating again fails with 04003 and exit 1.
    QTest::newRow("ativar de novo") << sat << QStringList{"ativar", "--cnpj", cnpjContribuinte(), "--uf", "35"}
                                                   + comCodigo
                                    << nada << 1 << "" << "codigoRetorno=04003";
    QTest::newRow("vincular") << sat << QStringList{"vincular"} + cnpjs + comCodigo << nada << 0
                              << "13000 - Assinatura do AC registrada" << "";
    QTest::newRow("status") << sat << QStringList{"status"} + comCodigo << nada << 0 << "NSERIE: " + numeroDeSerie()
                            << "campos.NSERIE=" + numeroDeSerie();
    QTest::newRow("verificar") << sat << QStringList{"verificar"} + comCodigo << nada << 0
                               << "ZUNDA OK - equipamento em operação |" << "resultado=OK";
    QTest::newRow("teste fim a fim") << sat << QStringList{"teste-fim-a-fim"} + cnpjs + comCodigo << nada << 0
                                     << "Chave: CFe35" << "codigoRetorno=09000";
    QTest::newRow("vender") << sat << QStringList{"vender", "@venda.xml", "--destino", "@cfe"} + comCodigo << nada
                            << 0 << "Chave: CFe35" << "";
    // The session of the sale from the previous row; its CF-e is saved in the destination
    // directory.
    QTest::newRow("sessão da venda, CF-e gravado") << sat << QStringList{"sessao", "@ultimaSessao", "--destino", "@cfe"} + comCodigo
                                                   << nada << 0 << "CF-e gravado em " + arquivo("cfe/AD") << "";
    // Without a file, "cancelar" takes the last sale, which is the one above.
    QTest::newRow("cancelar a última") << sat << QStringList{"cancelar", "--destino", "@cfe"} + comCodigo << nada << 0
                                       << "" << "codigoRetorno=07000";
    QTest::newRow("cancelamento sem chave") << sat << QStringList{"cancelar", "@venda.xml"} + comCodigo << nada << 2
                                            << "" << "erro=" + arquivo("venda.xml") + " não traz infCFe com chCanc válido";
    QTest::newRow("sessão passada") << sat << QStringList{"sessao", "@ultimaSessao"} + comCodigo << nada << 0
                                    << "07000" << "";
    // A network file sent as a sale: the equipment rejects it with 06010, and the CLI explains it
    // as 1999.
    QTest::newRow("venda recusada, rejeição explicada")
        << sat << QStringList{"vender", "@rede.xml", "--destino", "@cfe"} + comCodigo << nada << 1
        << "1999: o conteúdo do XML foi recusado" << "codigoRetorno=06010";
    // A conferência avisa e não impede: a venda vai e o equipamento recusa com o código previsto.
    QTest::newRow("venda com achado, enviada") << sat << QStringList{"vender", "@venda-cnpj-errado.xml", "--destino", "@cfe"} + comCodigo
                                               << nada << 1 << "1235: CNPJ do consumidor zerado, com dígito verificador errado"
                                               << "conferencia.0.codigo=1235";
    QTest::newRow("venda sem conferir") << sat << QStringList{"vender", "@venda-cnpj-errado.xml", "--destino", "@cfe", "--sem-conferir"} + comCodigo
                                        << nada << 1 << "(campo dest/CNPJ)" << "codigoRetorno=06010";
    QTest::newRow("conferir, sem achados") << sat << QStringList{"conferir", "@venda.xml"} << nada << 0 << "Nenhum achado"
                                           << "saida=0";
    QTest::newRow("conferir, CNPJ do consumidor") << sat << QStringList{"conferir", "@venda-cnpj-errado.xml"} << nada << 1
                                                  << "dest/CNPJ: CNPJ do consumidor" << "achados.0.elemento=dest/CNPJ";
    QTest::newRow("conferir, XML mal formado") << sat << QStringList{"conferir", "@ruim.xml"} << nada << 1
                                               << "XML mal formado" << "achados.0.codigo=1999";
    QTest::newRow("conferir, arquivo que não há") << sat << QStringList{"conferir", "@nenhum.xml"} << nada << 2 << ""
                                                  << "resultado=uso";
    // Session 1 was never used, so the equipment answers 11003 and the exit code is 1.
    QTest::newRow("sessão que não existe") << sat << QStringList{"sessao", "1"} + comCodigo << nada << 1
                                           << "11003 - Sessão não existe" << "codigoRetorno=11003";
    QTest::newRow("log") << sat << QStringList{"log", "--saida", "@log.txt"} + comCodigo << nada << 0
                         << "Data/Hora" << "codigoRetorno=15000";
    QTest::newRow("bloquear") << sat << QStringList{"bloquear"} + comCodigo << nada << 0
                              << "16000 - Equipamento SAT bloqueado com sucesso" << "";
    QTest::newRow("bloquear de novo") << sat << QStringList{"bloquear"} + comCodigo << nada << 1 << ""
                                      << "codigoRetorno=16002";
    QTest::newRow("desbloquear") << sat << QStringList{"desbloquear"} + comCodigo << nada << 0 << ""
                                 << "codigoRetorno=17000";
    QTest::newRow("atualizar") << sat << QStringList{"atualizar"} + comCodigo << nada << 0 << "14000" << "saida=0";
    QTest::newRow("rede") << sat << QStringList{"rede", "configurar", "@rede.xml"} + comCodigo << nada << 0
                          << "12000 - Rede configurada com sucesso" << "codigoRetorno=12000";
    QTest::newRow("certificado") << sat << QStringList{"certificado", "@certificado.pem"} + comCodigo << nada << 0
                                 << "05000" << "codigoRetorno=05000";
    // The new code comes from standard input. The "codigo" file still holds the old one, so the
    // next row is refused with 16001.
    QTest::newRow("trocar código") << sat << QStringList{"trocar-codigo", "--novo-codigo-stdin"} + comCodigo
                                   << codigoNovo + "\n" << 0 << "18000" << "";
    QTest::newRow("código antigo recusado") << sat << QStringList{"bloquear"} + comCodigo << nada << 1 << ""
                                            << "codigoRetorno=16001";
    // Sem opção de código, vale o guardado: a troca o atualizou.
    QTest::newRow("código guardado") << sat << QStringList{"status"} << nada << 0 << "NSERIE: " + numeroDeSerie()
                                     << "";
    // Standard input carries the emergency code and then the original code as the new one. The
    // "codigo" file is valid again for every later row.
    QTest::newRow("emergência") << sat << QStringList{"trocar-codigo", "--emergencia", "--codigo-stdin",
                                                      "--novo-codigo-stdin"}
                                << (codigoDeEmergencia() + "\n" + codigo() + "\n").toUtf8() << 0 << "" << "saida=0";

    // O extrato não usa o equipamento nem o código.
    QTest::newRow("extrato da venda") << sat << QStringList{"extrato", "@cfe-venda.xml", "--pdf", "@extrato.pdf"} << nada
                                      << 0 << "Extrato da venda " + chaveDaVenda << "chave=" + chaveDaVenda;
    QTest::newRow("extrato do cancelamento") << sat
                                             << QStringList{"extrato", "@cfe-cancelamento.xml", "--escpos",
                                                            "@extrato.bin"}
                                             << nada << 0 << "Venda cancelada: " + chaveDaVenda
                                             << "chaveCancelada=" + chaveDaVenda;
    QTest::newRow("extrato, chave com dígito errado") << sat << QStringList{"extrato", "@cfe-chave-errada.xml", "--pdf",
                                                                            "@extrato.pdf"}
                                                      << nada << 2 << "" << "resultado=uso";
    QTest::newRow("extrato, XML que não é CF-e") << sat << QStringList{"extrato", "@rede.xml", "--pdf", "@extrato.pdf"}
                                                 << nada << 2 << "" << "resultado=uso";

    // O MF-e, com o estado estendido e as variantes das chamadas.
    const QStringList doMfe{"--uf", "23", "--codigo-arquivo", "@mfe"};
    // The first MF-e row switches the emulator through usaModo; the rows after it reuse that
    // emulator.
    QTest::newRow("MF-e consultar") << mfe << QStringList{"consultar"} << nada << 0 << "08000" << "saida=0";
    QTest::newRow("MF-e ativar") << mfe << QStringList{"ativar", "--cnpj", cnpjContribuinte()} + doMfe << nada << 0
                                 << "" << "codigoRetorno=04000";
    QTest::newRow("MF-e status") << mfe << QStringList{"status"} + doMfe << nada << 0 << "REDE WIFI"
                                 << "campos.UF=23";
    QTest::newRow("MF-e rede") << mfe << QStringList{"rede", "configurar", "@rede-mfe.xml"} + doMfe << nada << 0
                               << "12000" << "codigoRetorno=12000";
    // --uf 35 with an MF-e network file that has a config block is a usage error, caught before
    // the equipment.
    QTest::newRow("MF-e rede demais") << mfe << QStringList{"rede", "configurar", "@rede-mfe.xml", "--uf", "35"}
                                                     + comCodigo
                                      << nada << 2 << "" << "resultado=uso";
    // The status shows the Wi-Fi password only as asterisks; roda separately fails if the password
    // itself appears.
    QTest::newRow("MF-e status, senha da rede escondida") << mfe << QStringList{"status"} + doMfe << nada << 0
                                                         << "********" << "";
    QTest::newRow("MF-e reiniciar") << mfe << QStringList{"reiniciar"} + doMfe << nada << 0 << "20000" << "";
    QTest::newRow("MF-e verificar") << mfe << QStringList{"verificar"} + doMfe << nada << 0 << "ZUNDA OK"
                                    << "resultado=OK";
}

void TesteZundaCli::comandos()
{
    QFETCH(CadeiaEmTeste::Modo, modo);
    QFETCH(QStringList, argumentos);
    QFETCH(QByteArray, entrada);
    QFETCH(int, saida);
    QFETCH(QString, linha);
    QFETCH(QString, json);
    QVERIFY2(usaModo(modo), qPrintable(m_cadeia.diagnostico()));

    const QStringList linhaDeComando = argumentosDe(argumentos);
    // The plain run happens only when the row gives a text fragment to look for.
    if (!linha.isEmpty()) {
        const ExecucaoDoCli execucao = roda(linhaDeComando, entrada);
        QVERIFY2(execucao.saida == saida, qPrintable(execucao.padrao + execucao.erro + m_cadeia.diagnostico()));
        QVERIFY2(execucao.padrao.contains(linha), qPrintable(execucao.padrao));
        // Aceito: nada na saída de erro (sem terminal, nem a linha de andamento), além do número da
        // sessão que a venda e o cancelamento anunciam antes de enviar.
        static const QRegularExpression anuncio(QStringLiteral("^zunda-cli: sessão \\d+: enviando [^\n]*\n"));
        // Standard error is checked only on success; the regex removes just the session
        // announcement at its start.
        if (saida == 0)
            QVERIFY2(QString(execucao.erro).remove(anuncio).isEmpty(), qPrintable(execucao.erro));
        // As mensagens cabem em 80 colunas; só um caminho de arquivo ou a linha da monitoração passam.
        // As tabelas, depois da linha vazia, só quebram num terminal.
        for (const QString &linhaImpressa : execucao.padrao.section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n')))
            QVERIFY2(linhaImpressa.size() <= 80 || linhaImpressa.contains(m_dir.path())
                         || argumentos.first() == QLatin1String("verificar"),
                     qPrintable(linhaImpressa));
    }
    if (!json.isEmpty()) {
        const ExecucaoDoCli execucao = roda(linhaDeComando + QStringList{"--json"}, entrada);
        QVERIFY2(execucao.saida == saida, qPrintable(execucao.padrao + execucao.erro + m_cadeia.diagnostico()));
        // A single newline in standard output means the whole JSON object sits on one line.
        QVERIFY2(!execucao.json().isEmpty() && execucao.padrao.count(QLatin1Char('\n')) == 1,
                 qPrintable(execucao.padrao + execucao.erro));
        const QString caminho = json.section(QLatin1Char('='), 0, 0);
        // The path is dotted, such as "campos.NSERIE" or "achados.0.codigo", and is resolved by
        // valorJson.
        QCOMPARE(execucao.valorJson(caminho), json.section(QLatin1Char('='), 1));
        // The JSON object repeats the process exit code in its "saida" field.
        QCOMPARE(execucao.json().value(QStringLiteral("saida")).toInt(), saida);
    }
    // Um erro de uso é uma linha só, sem --json.
    if (saida == 2) {
        // The usage error must leave standard output empty and put exactly one line on standard
        // error.
        const ExecucaoDoCli execucao = roda(linhaDeComando, entrada);
        QVERIFY2(execucao.padrao.isEmpty() && execucao.erro.count(QLatin1Char('\n')) == 1, qPrintable(execucao.erro));
    }
}

// Num terminal, a extração do log mostra o andamento na saída de erro e o apaga no fim.
void TesteZundaCli::andamentoSoNumTerminal()
{
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat));
    PseudoTerminal terminal;
    QVERIFY(terminal.aberto());
    // Standard error goes to the pseudo-terminal's slave side, so the CLI sees a terminal there
    // while standard output stays captured.
    const ExecucaoDoCli execucao = ExecucaoDoCli::roda(argumentosDe({"log", "--codigo-arquivo", "@codigo"}), QByteArray(),
                                                       QString(), terminal.caminhoEscravo());
    QCOMPARE(execucao.saida, 0);
    QVERIFY(execucao.padrao.contains(QStringLiteral("Data/Hora")));
    // Reads what reached the terminal until the erase-line sequence that clears the progress line,
    // waiting up to 10 s.
    const QByteArray noTerminal = terminal.leAte("\033[K", 10000);
    // The progress line starts with a carriage return, so it overwrites itself in place.
    QVERIFY2(noTerminal.contains("\rExtraindo o log do equipamento... 0 s"), noTerminal.constData());
}

// ZUNDA_CODIGO vale antes do código guardado (aqui, o do MF-e, que o SAT recusa).
void TesteZundaCli::codigoDoAmbiente()
{
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat));
    const QStringList status = argumentosDe({"status"});
    // Without a code option, the stored code is used. It is the MF-e one from the MF-e rows, which
    // the SAT refuses.
    QCOMPARE(roda(status).saida, 1);
    qputenv("ZUNDA_CODIGO", codigo().toUtf8());
    const ExecucaoDoCli execucao = roda(status);
    // The variable is removed right after the run, so later tests fall back to the stored code
    // again.
    qunsetenv("ZUNDA_CODIGO");
    QCOMPARE(execucao.saida, 0);
    QVERIFY(execucao.padrao.contains(QStringLiteral("NSERIE: ") + numeroDeSerie()));
}

// Longe do diretório da biblioteca do driver, a execução acaba com o motivo e a saída 3.
void TesteZundaCli::semBibliotecaDoDriver()
{
    // A copy of the binary placed away from its build directory, so the driver libraries beside it
    // are not found.
    const QString copia = arquivo(QStringLiteral("sem-driver/zunda-cli"));
    QDir().mkpath(arquivo(QStringLiteral("sem-driver")));
    QVERIFY(QFile::copy(ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli")), copia));
    // Depois do próprio diretório vem a busca do sistema, e uma biblioteca instalada na máquina
    // seria achada. A busca começa pelo LD_LIBRARY_PATH: lá, um arquivo vazio com cada nome
    // encerra a busca com erro, e nenhuma cópia da máquina entra.
    const QString vazios = arquivo(QStringLiteral("sem-driver/busca"));
    QDir().mkpath(vazios);
    // Empty files with both library names, for the SAT and the MF-e.
    for (const char *nome : {"libdllsat.so", "libmfe.so"}) {
        QFile vazio(vazios + QLatin1Char('/') + QLatin1String(nome));
        QVERIFY(vazio.open(QIODevice::WriteOnly));
    }
    const QByteArray buscaAnterior = qgetenv("LD_LIBRARY_PATH");
    // The empty files come first in the search path; the previous path is kept after them.
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(vazios) + (buscaAnterior.isEmpty() ? QByteArray() : ":" + buscaAnterior));
    const ExecucaoDoCli execucao = ExecucaoDoCli::roda(argumentosDe({"consultar"}), QByteArray(), copia);
    // Restored before the comparisons, so a failed QCOMPARE does not leave the variable changed
    // for later tests.
    if (buscaAnterior.isNull())
        qunsetenv("LD_LIBRARY_PATH");
    else
        qputenv("LD_LIBRARY_PATH", buscaAnterior);
    QCOMPARE(execucao.saida, 3);
    QVERIFY2(execucao.erro.startsWith(QStringLiteral("zunda-cli: biblioteca do driver não carregada: ")),
             qPrintable(execucao.erro));
}

// Muda o vencimento do certificado no arquivo de estado, com o emulador parado.
void TesteZundaCli::venceCertificadoEm(int dias)
{
    // The emulator is stopped first, so it is not running while its state file is rewritten.
    m_cadeia.derrubaEmulador();
    QFile arquivo(m_cadeia.arquivoDeEstado(CadeiaEmTeste::Modo::Sat));
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QJsonObject estado = QJsonDocument::fromJson(arquivo.readAll()).object();
    arquivo.close();
    estado.insert(QStringLiteral("vencimentoDoCertificado"),
                  QDate::currentDate().addDays(dias).toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(QJsonDocument(estado).toJson());
    arquivo.close();
    QVERIFY(m_cadeia.iniciaEmulador(CadeiaEmTeste::Modo::Sat));
    // The emulator is restarted and the chain must answer twice, as after a mode change.
    QVERIFY(esperaCadeiaLivre());
}

void TesteZundaCli::verificarDeOkACritico()
{
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat));
    const QStringList comCodigo{"--codigo-arquivo", "@codigo"};
    const QStringList verificar = argumentosDe(QStringList{"verificar"} + comCodigo);
    ExecucaoDoCli execucao = roda(verificar);
    QCOMPARE(execucao.saida, 0);
    QVERIFY2(execucao.padrao.startsWith(QStringLiteral("ZUNDA OK - ")), qPrintable(execucao.padrao));

    // 20 days is under the 30-day warning threshold and above the 7-day critical one, so the
    // result is WARNING, exit 1.
    venceCertificadoEm(20);
    execucao = roda(verificar);
    QCOMPARE(execucao.saida, 1);
    QVERIFY2(execucao.padrao.startsWith(QStringLiteral("ZUNDA WARNING - certificado vence em 20 dias |")),
             qPrintable(execucao.padrao));
    QVERIFY2(execucao.padrao.contains(QStringLiteral("certificado_dias=20;30:;7:")), qPrintable(execucao.padrao));
    // With the warning threshold at 10 days, the same 20 days are OK.
    execucao = roda(argumentosDe(QStringList{"verificar", "--validade-aviso", "10"} + comCodigo));
    QCOMPARE(execucao.saida, 0);

    // A block by the contributor shows as reason 2 and is critical; the block is removed at once
    // so that later runs can use the equipment.
    QCOMPARE(roda(argumentosDe(QStringList{"bloquear"} + comCodigo)).saida, 0);
    execucao = roda(verificar);
    QCOMPARE(execucao.saida, 2);
    QVERIFY2(execucao.padrao.contains(QStringLiteral("equipamento bloqueado: BLOQUEIO CONTRIBUINTE (2)")),
             qPrintable(execucao.padrao));
    QCOMPARE(roda(argumentosDe(QStringList{"desbloquear"} + comCodigo)).saida, 0);

    // With the service stopped, "verificar" reports critical (2), while the same failure in
    // "consultar" exits 3.
    QCOMPARE(m_cadeia.paraServico(), 0);
    execucao = roda(verificar);
    QCOMPARE(execucao.saida, 2);
    QVERIFY2(execucao.padrao.startsWith(QStringLiteral("ZUNDA CRITICAL - sem resposta do equipamento")),
             qPrintable(execucao.padrao));
    execucao = roda(argumentosDe({"consultar"}));
    QCOMPARE(execucao.saida, 3);
    QVERIFY2(execucao.erro.contains(QStringLiteral("sem resposta do equipamento")), qPrintable(execucao.erro));
}

ExecucaoDoCli TesteZundaCli::rodaComAmbiente(const QStringList &argumentos, const QByteArray &variavel,
                                             const QByteArray &valor)
{
    // IsSet tells a variable set to an empty value from one that is not set, so the previous state
    // is restored exactly.
    const QByteArray anterior = qgetenv(variavel.constData());
    const bool havia = qEnvironmentVariableIsSet(variavel.constData());
    qputenv(variavel.constData(), valor);
    const ExecucaoDoCli execucao = roda(argumentos);
    if (havia)
        qputenv(variavel.constData(), anterior);
    else
        qunsetenv(variavel.constData());
    return execucao;
}

void TesteZundaCli::verificarUsoErradoEhUnknown_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("opção desconhecida") << QStringList{"--naoexiste"} << "opção desconhecida: --naoexiste";
    QTest::newRow("limite que não é número") << QStringList{"--validade-aviso", "trinta"} << "--validade-aviso";
    // A zero timeout is rejected, and the message names --timeout.
    QTest::newRow("prazo zero") << QStringList{"-t", "0"} << "--timeout";
    QTest::newRow("argumento a mais") << QStringList{"demais"} << "uso: zunda-cli verificar";
    QTest::newRow("formato desconhecido") << QStringList{"--formato", "xml"} << "formato desconhecido: xml";
    // A code file readable by others is refused, and the message tells how to fix the permissions.
    QTest::newRow("código legível por outros") << QStringList{"--codigo-arquivo", "@aberto"} << "chmod 600";
}

// A monitoração lê 2 como CRITICAL: um uso errado é UNKNOWN (3), com a linha na saída padrão.
void TesteZundaCli::verificarUsoErradoEhUnknown()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, motivo);
    // Every row runs "verificar" with the row's arguments, through argumentosDe.
    const ExecucaoDoCli execucao = roda(argumentosDe(QStringList{"verificar"} + argumentos));
    QCOMPARE(execucao.saida, 3);
    // UNKNOWN goes to standard output as a single line, as the monitoring reads it.
    QVERIFY2(execucao.padrao.startsWith(QStringLiteral("ZUNDA UNKNOWN - ")) && execucao.padrao.count('\n') == 1
                 && execucao.padrao.contains(motivo),
             qPrintable(execucao.padrao + execucao.erro));
}

// Um serviço que aceita a conexão e nunca responde: o prazo -t vale para a verificação inteira,
// bem antes do tempo limite da biblioteca (10 s aqui).
void TesteZundaCli::verificarComPrazoContraCadeiaMuda()
{
    QTcpServer mudo;
    // Listening makes the system accept connections without the server ever reading or answering;
    // SAT_BRIDGE points the CLI at it.
    QVERIFY(mudo.listen(QHostAddress::LocalHost));
    const QByteArray endereco = "127.0.0.1:" + QByteArray::number(mudo.serverPort());
    QElapsedTimer relogio;
    relogio.start();
    const ExecucaoDoCli execucao =
        rodaComAmbiente(argumentosDe({"verificar", "-t", "2", "--codigo-arquivo", "@codigo"}), "SAT_BRIDGE", endereco);
    const qint64 decorrido = relogio.elapsed();
    // For -t 2 the whole run must end within 3 s, well before the library's own 10 s timeout.
    QVERIFY2(decorrido < 3000, qPrintable(QString::number(decorrido)));
    QCOMPARE(execucao.saida, 2);
    QVERIFY2(execucao.padrao == QStringLiteral("ZUNDA CRITICAL - sem resposta do equipamento em 2 s (--timeout)\n"),
             qPrintable(execucao.padrao + execucao.erro));
}

// As métricas do Prometheus da cadeia de verdade, lidas pelo leitor da biblioteca cliente.
void TesteZundaCli::verificarEmPrometheus()
{
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat));
    const ExecucaoDoCli execucao =
        roda(argumentosDe({"verificar", "--formato", "prometheus", "--codigo-arquivo", "@codigo"}));
    QCOMPARE(execucao.saida, 0);
    TesteVerificacaoDeSaude::confereMetricas(
        execucao.padrao, {"zunda_up gauge True zunda_up 1", "zunda_bloqueado gauge True zunda_bloqueado 0"});
    // The values depend on the live chain, so only each gauge's presence at the start of a line is
    // checked.
    for (const char *nome : {"zunda_certificado_dias ", "zunda_memoria_usada_porcento ", "zunda_transmissao_horas ",
                             "zunda_cfe_pendentes "})
        QVERIFY2(execucao.padrao.contains(QLatin1Char('\n') + QLatin1String(nome)), nome);
}

// A biblioteca responde vazio nos dois casos; a mensagem diz qual foi.
void TesteZundaCli::conexaoRecusadaDitaComoTal()
{
    // A port from portaLivre with nothing listening on it, so the connection is refused.
    const QByteArray fechado = "127.0.0.1:" + QByteArray::number(portaLivre());
    const ExecucaoDoCli execucao = rodaComAmbiente(argumentosDe({"consultar"}), "SAT_BRIDGE", fechado);
    // "consultar" reports the refusal on standard error and exits 3; "verificar" reports it as
    // critical (2) on standard output.
    QCOMPARE(execucao.saida, 3);
    QVERIFY2(execucao.erro.contains(QStringLiteral("conexão recusada em ") + QString::fromLatin1(fechado)),
             qPrintable(execucao.erro));
    const ExecucaoDoCli verificacao =
        rodaComAmbiente(argumentosDe({"verificar", "--codigo-arquivo", "@codigo"}), "SAT_BRIDGE", fechado);
    QCOMPARE(verificacao.saida, 2);
    QVERIFY2(verificacao.padrao.startsWith(QStringLiteral("ZUNDA CRITICAL - sem resposta do equipamento: conexão recusada")),
             qPrintable(verificacao.padrao));
}

// Com o serviço recusando a conexão nada sai da máquina: a venda não fica "desconhecida", e enviada
// de novo com o serviço de volta emite um CF-e só.
void TesteZundaCli::servicoForaNadaEnviado()
{
    // The chain must be free before the sale, and the sale must succeed later against the real
    // service.
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat) && esperaCadeiaLivre());
    const QString destino = arquivo(QStringLiteral("cfe-servico-fora"));
    QVERIFY(QDir().mkpath(destino));
    const QStringList venda = argumentosDe({"vender", "@venda.xml", "--destino", destino, "--codigo-arquivo", "@codigo"});
    const QByteArray fechado = "127.0.0.1:" + QByteArray::number(portaLivre());
    // Both the sale and a cancellation are tried against the refusing address. Each must exit 3,
    // say nothing was sent, and never mention a session, since no session number reached the
    // equipment.
    for (const QStringList &argumentos : {venda, argumentosDe({"cancelar", "@cfe-cancelamento.xml", "--destino", destino, "--codigo-arquivo", "@codigo"})}) {
        const ExecucaoDoCli recusada = rodaComAmbiente(argumentos, "SAT_BRIDGE", fechado);
        QVERIFY2(recusada.saida == 3, qPrintable(recusada.erro));
        QVERIFY2(recusada.erro.contains(QStringLiteral("conexão recusada em ") + QString::fromLatin1(fechado))
                     && recusada.erro.contains(QStringLiteral("nada foi enviado")),
                 qPrintable(recusada.erro));
        QVERIFY2(!recusada.erro.contains(QStringLiteral("sessão")), qPrintable(recusada.erro));
    }
    // No CF-e was saved by either refused attempt.
    QVERIFY(QDir(destino).entryList(QDir::Files).isEmpty());
    // Retried with the service back, the sale produces exactly one CF-e file.
    const ExecucaoDoCli deNovo = roda(venda);
    QVERIFY2(deNovo.saida == 0, qPrintable(deNovo.erro + m_cadeia.diagnostico()));
    QCOMPARE(QDir(destino).entryList(QDir::Files).size(), 1);

    // A sessão da venda mostra o código e a chave; o CF-e em base64 não vira uma célula da tabela.
    const QString sessao = QRegularExpression(QStringLiteral("sessão (\\d+): enviando")).match(deNovo.erro).captured(1);
    QVERIFY2(!sessao.isEmpty(), qPrintable(deNovo.erro));
    const ExecucaoDoCli consulta = roda(argumentosDe({"sessao", sessao, "--codigo-arquivo", "@codigo"}));
    QVERIFY2(consulta.saida == 0, qPrintable(consulta.erro));
    QVERIFY2(consulta.padrao.contains(QStringLiteral("06000")) && consulta.padrao.contains(QStringLiteral("caracteres em base64"))
                 && consulta.padrao.contains(QRegularExpression(QStringLiteral("CFe\\d{44}"))),
             qPrintable(consulta.padrao));
    // No line of the session output may reach 200 characters, so the base64 CF-e is never printed
    // whole.
    for (const QString &linha : consulta.padrao.split(QLatin1Char('\n')))
        QVERIFY2(linha.size() < 200, qPrintable(linha.left(200)));
}

// Em métricas, a falha aparece nelas (zunda_up 0 e o motivo num rótulo) e na saída de erro.
void TesteZundaCli::prometheusDizAFalha_data()
{
    QTest::addColumn<QByteArray>("codigo");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("rotulo");
    // A malformed code is refused before the equipment: exit 3, with an empty codigo label and a
    // motivo starting with "código".
    QTest::newRow("código que nem vai ao equipamento") << QByteArray("errado") << 3 << "zunda_erro{codigo=\"\",motivo=\"código";
    // A well-formed but wrong code reaches the equipment, which refuses it with 10001. The exit
    // code is 0 because the metrics were still written.
    QTest::newRow("código que o equipamento recusa") << QByteArray("CodigoErrado1") << 0 << "zunda_erro{codigo=\"10001\"";
}

void TesteZundaCli::prometheusDizAFalha()
{
    QFETCH(QByteArray, codigo);
    QFETCH(int, saida);
    QFETCH(QString, rotulo);
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat) && esperaCadeiaLivre());
    // The row's code joins m_codigos only for this run, so roda checks it is not leaked, and it is
    // removed again so that nenhumCodigoNoLog does not look for it.
    m_codigos << QString::fromLatin1(codigo);
    const ExecucaoDoCli execucao =
        rodaComAmbiente(argumentosDe({"verificar", "--formato", "prometheus"}), "ZUNDA_CODIGO", codigo);
    m_codigos.removeLast();
    QVERIFY2(execucao.saida == saida, qPrintable(execucao.padrao + execucao.erro));
    QVERIFY2(execucao.padrao.contains(QStringLiteral("\nzunda_up 0\n")), qPrintable(execucao.padrao));
    QVERIFY2(execucao.padrao.contains(rotulo), qPrintable(execucao.padrao));
    QVERIFY2(execucao.erro.startsWith(QStringLiteral("zunda-cli: ")), qPrintable(execucao.erro));
    TesteVerificacaoDeSaude::confereMetricas(execucao.padrao, {"zunda_up gauge True zunda_up 0"});
}

// A linha do guia, como está, com o diretório do coletor num temporário: a verificação que falha
// troca o arquivo antigo por um com zunda_up 0, e nenhum temporário fica.
void TesteZundaCli::linhaDoCronComVerificacaoFalhando()
{
    // Reads the operator guide named by GUIA_DO_OPERADOR and keeps its cron line that redirects
    // the Prometheus output.
    QFile guia(QStringLiteral(GUIA_DO_OPERADOR));
    QVERIFY(guia.open(QIODevice::ReadOnly));
    QString comando;
    for (const QString &linha : QString::fromUtf8(guia.readAll()).split(QLatin1Char('\n')))
        if (linha.contains(QLatin1String("verificar --formato prometheus >")))
            comando = linha.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 5);
    QVERIFY(!comando.isEmpty());
    QTemporaryDir coletor;
    // The collector directory from the guide is replaced by a temporary one.
    comando.replace(QStringLiteral("/var/lib/prometheus/node-exporter"), coletor.path());
    QFile antigo(coletor.filePath(QStringLiteral("zunda.prom")));
    // An old file reporting zunda_up 1, to see that the failing run replaces it.
    QVERIFY(antigo.open(QIODevice::WriteOnly) && antigo.write("zunda_up 1\n") > 0);
    antigo.close();
    QProcess cron;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // A malformed code makes "verificar" fail before the equipment.
    ambiente.insert(QStringLiteral("ZUNDA_CODIGO"), QStringLiteral("errado"));
    // The build directory goes first in PATH, so "zunda-cli" in the guide's command runs the
    // binary under test.
    ambiente.insert(QStringLiteral("PATH"), QFileInfo(ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli"))).path()
                                                + QLatin1Char(':') + ambiente.value(QStringLiteral("PATH")));
    cron.setProcessEnvironment(ambiente);
    cron.setWorkingDirectory(arquivo(QString()));
    cron.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando});
    QVERIFY(cron.waitForFinished(120000));
    // Hidden files are listed too, so a temporary file left beside zunda.prom would show up.
    QCOMPARE(QDir(coletor.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zunda.prom")});
    QVERIFY(antigo.open(QIODevice::ReadOnly));
    // Reopening the same path reads the file that replaced the old one.
    const QString metricas = QString::fromUtf8(antigo.readAll());
    QVERIFY2(metricas.contains(QStringLiteral("\nzunda_up 0\n")) && metricas.contains(QStringLiteral("zunda_erro{")),
             qPrintable(metricas));
}

// Num pipe nada é quebrado: o grep acha a chave inteira do CF-e que o log registrou.
void TesteZundaCli::logNumPipeAchaAChave()
{
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat));
    const ExecucaoDoCli venda = roda(argumentosDe({"vender", "@venda.xml", "--destino", "@cfe", "--codigo-arquivo", "@codigo"}));
    QCOMPARE(venda.saida, 0);
    // The 44-digit key printed by the sale, which the log must then contain.
    const QString chave = QRegularExpression(QStringLiteral("CFe[0-9]{44}")).match(venda.padrao).captured(0);
    QVERIFY2(!chave.isEmpty(), qPrintable(venda.padrao));

    QProcess pipe;
    // With sh -c, "$0" becomes the binary path and "$@" the arguments, so no argument needs
    // quoting in the script.
    pipe.start(QStringLiteral("/bin/sh"), QStringList{"-c", "\"$0\" \"$@\" | grep -F -- " + chave,
                                                      ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli"))}
                                              + argumentosDe({"log", "--codigo-arquivo", "@codigo"}));
    QVERIFY(pipe.waitForFinished(60000));
    // grep -F exits 0 only if the whole key appeared on one line of the log.
    QCOMPARE(pipe.exitCode(), 0);
    QVERIFY(QString::fromUtf8(pipe.readAllStandardOutput()).contains(chave));
}

// Enquanto o programa lê o arquivo do código, outra thread troca o nome entre o arquivo do
// usuário, um arquivo que todos leem com outro código e um link para este. O código alheio nunca é
// aceito: cada execução usa o do usuário ou recusa o arquivo. O código alheio é curto demais para
// a regra dos controladores, e a recusa dele tem mensagem própria; com o do usuário, o certificado
// que falta encerra a execução antes do equipamento.
void TesteZundaCli::arquivoDoCodigoTrocadoDuranteALeitura()
{
    QDir().mkpath(arquivo(QStringLiteral("troca")));
    // The user's file is owner-only. The other file contains just "x" and is readable by all.
    escreve(QStringLiteral("troca/do-usuario"), codigo().toUtf8(), true);
    escreve(QStringLiteral("troca/alheio"), "x");
    const QByteArray doUsuario = QFile::encodeName(arquivo(QStringLiteral("troca/do-usuario")));
    const QByteArray alheio = QFile::encodeName(arquivo(QStringLiteral("troca/alheio")));
    const QByteArray nome = QFile::encodeName(arquivo(QStringLiteral("troca/codigo")));
    const QByteArray novo = nome + ".novo";
    // The name starts out as a hard link to the user's file.
    QVERIFY(::link(doUsuario.constData(), nome.constData()) == 0);

    std::atomic<bool> parar{false};
    // Each pass puts under the name, in turn, a hard link to the user's file, a hard link to the
    // other file, or a symlink to the other file. rename replaces the name atomically, so it
    // always exists.
    std::thread troca([&] {
        for (int vez = 0; !parar; ++vez) {
            ::unlink(novo.constData());
            const int escolha = vez % 3;
            if (escolha == 2)
                ::symlink(alheio.constData(), novo.constData());
            else
                ::link(escolha == 0 ? doUsuario.constData() : alheio.constData(), novo.constData());
            ::rename(novo.constData(), nome.constData());
        }
    });
    // "certificado" with a missing PEM file: once the user's code is accepted, the run stops at
    // that file, before the equipment.
    const QStringList argumentos = argumentosDe({"certificado", "@nao-existe.pem", "--codigo-arquivo", "@troca/codigo"});
    int doUsuarioUsado = 0, recusados = 0;
    QString alheioAceito;
    // Up to 150 runs, stopping at the first one that fits neither accepted outcome.
    for (int execucao = 0; execucao < 150 && alheioAceito.isEmpty(); ++execucao) {
        const ExecucaoDoCli resultado = roda(argumentos);
        // Exit 2 naming the missing PEM file means the user's code was read and accepted.
        if (resultado.saida == 2 && resultado.erro.contains(arquivo(QStringLiteral("nao-existe.pem"))))
            ++doUsuarioUsado;
        else if (resultado.saida == 2 && resultado.erro.contains(QStringLiteral("arquivo do código")))
            ++recusados;
        else
            alheioAceito = resultado.erro;
    }
    parar = true;
    // The thread is stopped and joined before the check, so it never outlives the test.
    troca.join();
    qInfo("código do usuário usado %d vezes, arquivo recusado %d", doUsuarioUsado, recusados);
    QVERIFY2(alheioAceito.isEmpty(), qPrintable(alheioAceito));
}

// O usuário da monitoração sem home gravável (useradd --system -d /nonexistent): os comandos que
// só leem rodam sem diretório de dados nem de estado. Um arquivo no caminho impede criar os dois,
// também para o root.
void TesteZundaCli::usuarioSemHomeVerificaEConsulta()
{
    QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat));
    escreve(QStringLiteral("sem-home"), "um arquivo, não um diretório");
    const QString semHome = arquivo(QStringLiteral("sem-home"));
    const QByteArray home = qgetenv("HOME");
    // HOME points to a regular file, so nothing can be created under it, the data directory
    // included.
    qputenv("HOME", QFile::encodeName(semHome));
    const QStringList dados{"--dir", semHome + QStringLiteral("/dados")};
    // Called without argumentosDe, so the code file is an absolute path and this test's own --dir
    // is the only one.
    const ExecucaoDoCli verificacao = roda(QStringList{"verificar", "--codigo-arquivo", arquivo(QStringLiteral("codigo"))} + dados);
    const ExecucaoDoCli consulta = roda(QStringList{"consultar"} + dados);
    // HOME is restored before the comparisons.
    qputenv("HOME", home);
    QCOMPARE(verificacao.saida, 0);
    QVERIFY2(verificacao.padrao.startsWith(QStringLiteral("ZUNDA OK - ")), qPrintable(verificacao.padrao + verificacao.erro));
    QCOMPARE(consulta.saida, 0);
    QVERIFY2(consulta.padrao.startsWith(QStringLiteral("08000")), qPrintable(consulta.padrao + consulta.erro));
}

// Nenhum arquivo que os programas escreveram (logs do zunda-cli e do serviço, arquivos de trabalho)
// guarda um código; só o ini, que existe para guardá-lo.
void TesteZundaCli::nenhumCodigoNoLog()
{
    int lidos = 0;
    // Scans the whole temporary directory recursively, including the log.txt written by the "log"
    // row.
    QDirIterator arquivos(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        const QString caminho = arquivos.next();
        if (!caminho.endsWith(QLatin1String(".log")) && !caminho.endsWith(QLatin1String(".txt")))
            continue;
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(arquivo.readAll());
        for (const QString &codigo : qAsConst(m_codigos))
            QVERIFY2(!texto.contains(codigo), qPrintable(caminho));
        ++lidos;
    }
    // At least one file must have been read.
    QVERIFY(lidos > 0);
    // The chain's own diagnostic text, from the emulator and the service, is checked too.
    const QString dosOutros = m_cadeia.diagnostico();
    for (const QString &codigo : qAsConst(m_codigos))
        QVERIFY(!dosOutros.contains(codigo));
}

// Destinos que não são arquivos comuns: o FIFO e o dispositivo de caractere recebem os bytes e
// continuam sendo o que eram (nunca trocados por um arquivo); um FIFO sem leitor não trava; um
// soquete ou um diretório é recusado com saída 2, antes do equipamento.
void TesteZundaCli::destinosEspeciais_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("no");
    QTest::addColumn<bool>("comLeitor");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");
    const QStringList log{"log", "--saida", "@destino", "--codigo-arquivo", "@codigo"};
    const QStringList extrato{"extrato", "@cfe-venda.xml", "--pdf", "@destino"};
    QTest::newRow("log num FIFO lido") << log << "fifo" << true << 0 << "Log gravado em";
    QTest::newRow("extrato num FIFO lido") << extrato << "fifo" << true << 0 << "PDF gravado em";
    QTest::newRow("extrato num FIFO sem leitor") << extrato << "fifo" << false << 4 << "ninguém lendo o FIFO";
    QTest::newRow("log num dispositivo nulo") << log << "nulo" << false << 0 << "Log gravado em";
    QTest::newRow("extrato num dispositivo nulo") << extrato << "nulo" << false << 0 << "PDF gravado em";
    QTest::newRow("log num dispositivo cheio") << log << "cheio" << false << 4 << "sem espaço";
    // A troca de uma vez é feita no arquivo apontado: o link continua link.
    QTest::newRow("extrato por um link") << extrato << "link" << false << 0 << "PDF gravado em";
    QTest::newRow("log num soquete") << log << "soquete" << false << 2 << "não é arquivo comum";
    QTest::newRow("extrato num diretório") << extrato << "diretorio" << false << 2 << "é um diretório";
}

void TesteZundaCli::destinosEspeciais()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, no);
    QFETCH(bool, comLeitor);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);
    const QString destino = arquivo(QStringLiteral("destino"));
    // Clears whatever the previous row left at the destination: a file, link or FIFO through
    // remove, or a directory through removeRecursively.
    QFile::remove(destino);
    QDir(destino).removeRecursively();
    const QByteArray nome = QFile::encodeName(destino);
    // Declared here so the socket stays open during the run.
    QLocalServer soquete;
    if (no == QLatin1String("nulo") || no == QLatin1String("cheio")) {
        if (geteuid() != 0)
            QSKIP("criar um dispositivo de caractere pede root");
        // The row name picks the null or the full character device; creating either needs root.
        QCOMPARE(mknod(nome.constData(), S_IFCHR | 0666, makedev(1, no == QLatin1String("nulo") ? 3 : 7)), 0);
    } else if (no == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(nome.constData(), 0600), 0);
    } else if (no == QLatin1String("soquete")) {
        QVERIFY(soquete.listen(destino));
    } else if (no == QLatin1String("link")) {
        QFile::remove(arquivo(QStringLiteral("alvo.pdf")));
        QVERIFY(QFile(arquivo(QStringLiteral("alvo.pdf"))).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(arquivo(QStringLiteral("alvo.pdf")), destino));
    } else {
        QVERIFY(QDir().mkpath(destino));
    }
    // The node type is recorded before the run and compared after, so a FIFO stays a FIFO and a
    // link stays a link.
    const mode_t tipo = tipoDoNo(destino);
    QProcess leitor;
    const QString lido = arquivo(QStringLiteral("lido"));
    // cat is started before the CLI, so the FIFO has a reader. It ends when the writer closes the
    // FIFO.
    if (comLeitor) {
        leitor.setStandardOutputFile(lido);
        leitor.start(QStringLiteral("cat"), {destino});
        QVERIFY(leitor.waitForStarted());
    }
    // Only "log" uses the equipment; "extrato" works from the file alone.
    if (argumentos.first() == QLatin1String("log"))
        QVERIFY(usaModo(CadeiaEmTeste::Modo::Sat) && esperaCadeiaLivre());
    const ExecucaoDoCli execucao = roda(argumentosDe(argumentos));
    QVERIFY2(execucao.saida == saida, qPrintable(execucao.padrao + execucao.erro));
    QVERIFY2((execucao.padrao + execucao.erro).contains(mensagem), qPrintable(execucao.padrao + execucao.erro));
    QCOMPARE(tipoDoNo(destino), tipo);
    if (comLeitor) {
        QVERIFY(leitor.waitForFinished(60000));
        QFile recebido(lido);
        QVERIFY(recebido.open(QIODevice::ReadOnly));
        const QByteArray bytes = recebido.readAll();
        QVERIFY(!bytes.isEmpty());
        if (argumentos.first() == QLatin1String("extrato"))
            QVERIFY(bytes.startsWith("%PDF"));
    }
    if (no == QLatin1String("link")) {
        QFile alvo(arquivo(QStringLiteral("alvo.pdf")));
        // Through the link, the target file gets the PDF.
        QVERIFY(alvo.open(QIODevice::ReadOnly) && alvo.read(4) == "%PDF");
    }
    QFile::remove(destino);
}

// Os comandos da impressora na saída padrão saem limpos: o que se diz ao usuário vai para a de erro.
void TesteZundaCli::impressoraNaSaidaPadrao()
{
    // /dev/stdout as the printer destination: the printer bytes must be the only thing on standard
    // output.
    const ExecucaoDoCli execucao = roda(argumentosDe({"extrato", "@cfe-venda.xml", "--escpos", "/dev/stdout"}));
    QVERIFY2(execucao.saida == 0, qPrintable(execucao.erro));
    QVERIFY(execucao.padrao.startsWith(QStringLiteral("\x1b@")));
    QVERIFY(!execucao.padrao.contains(QStringLiteral("bytes enviados")));
    // The message about the bytes sent goes to standard error.
    QVERIFY2(execucao.erro.contains(QStringLiteral("bytes enviados para /dev/stdout")), qPrintable(execucao.erro));
}

// Um arquivo que se pode gravar num diretório em que não se pode criar nada não pode ser trocado
// por inteiro: recusado com saída 2, como o destino impossível, e o arquivo fica como estava. Root
// grava em qualquer diretório: como root, o programa roda como nobody, dono de tudo ali.
void TesteZundaCli::arquivoNumDiretorioFechado()
{
    QTemporaryDir base;
    // Run as root, the CLI would write anywhere, so it is run as nobody through setpriv, after
    // everything has been handed to that user.
    const bool comoNobody = geteuid() == 0;
    const uid_t nobody = 65534;
    const QString fechado = base.filePath(QStringLiteral("fechado"));
    const QString pdf = fechado + QStringLiteral("/extrato.pdf");
    const QString venda = base.filePath(QStringLiteral("venda.xml"));
    QVERIFY(QDir().mkpath(fechado) && QDir().mkpath(base.filePath(QStringLiteral("dados"))));
    QVERIFY(QFile::copy(arquivo(QStringLiteral("cfe-venda.xml")), venda));
    QFile antes(pdf);
    QVERIFY(antes.open(QIODevice::WriteOnly) && antes.write("antes") == 5);
    antes.close();
    for (const QString &caminho : {base.path(), fechado, pdf, venda, base.filePath(QStringLiteral("dados"))})
        QVERIFY(!comoNobody || chown(QFile::encodeName(caminho).constData(), nobody, nobody) == 0);
    // Read and execute only: the file inside stays writable, but nothing can be created in the
    // directory, so the file cannot be replaced as a whole.
    QVERIFY(QFile::setPermissions(fechado, QFile::ReadOwner | QFile::ExeOwner));
    // The binary path comes first so it can follow the setpriv options; the direct run drops it
    // with mid(1).
    const QStringList argumentos{ProcessoDoProjeto::caminhoDe(QStringLiteral("zunda-cli")), QStringLiteral("extrato"),
                                 venda, QStringLiteral("--pdf"), pdf, QStringLiteral("--dir"),
                                 base.filePath(QStringLiteral("dados"))};
    const ExecucaoDoCli execucao =
        comoNobody ? ExecucaoDoCli::roda(QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                     QStringLiteral("--clear-groups")}
                                             + argumentos,
                                         QByteArray(), QStringLiteral("setpriv"))
                   : ExecucaoDoCli::roda(argumentos.mid(1));
    // Write permission comes back right after the run, before any check, so QTemporaryDir can
    // remove the directory.
    QFile::setPermissions(fechado, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(execucao.saida == 2, qPrintable(execucao.padrao + execucao.erro));
    QVERIFY2(execucao.erro.contains(QStringLiteral("não permite criar arquivos")), qPrintable(execucao.erro));
    QVERIFY(antes.open(QIODevice::ReadOnly));
    // The refused run left the old content untouched.
    QCOMPARE(antes.readAll(), QByteArray("antes"));
}
