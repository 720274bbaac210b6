/*
 * Tests three interpreters that turn driver replies into text tables, with rows separated by "$$",
 * columns by "$|" and a final "$$". InterpretadorDeRede renders network XML, either a
 * configuration or a Wi-Fi list. InterpretadorDeEstado turns a pipe-separated status reply into a
 * table and a summary and saves the raw reply. InterpretadorDeLog turns log lines into rows and
 * saves the raw log. AmbienteDeControle supplies the files and the log the tests read back.
 */
#include "TesteInterpretadores.h"

#include "AmbienteDeControle.h"
#include "InterpretadorDeEstado.h"
#include "InterpretadorDeLog.h"
#include "InterpretadorDeRede.h"

#include <QtTest>

namespace {

// XML declaration prepended to every document fed to the network interpreter.
const QString declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Resposta de 28 campos de um SAT real.
const QStringList camposDoSat = {
    "000123", "10000", "Resposta com Sucesso", "", "", "900004019", "DHCP", "010.000.000.108", "00:11:22:33:44:55",
    "255.255.255.000", "010.000.000.001", "008.008.008.008", "008.008.004.004", "CONECTADO", "ALTO", "4 GB",
    "260 MB", "20170815143005", "01.00.00", "00.07", "35170861099008000141599000026310003024947916",
    "00000000000000000000000000000000000000000000", "00000000000000000000000000000000000000000000",
    "20170815140000", "20170815143000", "20150101", "20200131", "01"};

// Splits a table into rows. It requires the trailing "$$", which leaves an empty last piece that
// is then dropped, so "a$$b$$" gives {"a", "b"}. qVerify reports a failure but the rows are still
// returned.
QStringList linhas(const QString &tabela)
{
    QStringList todas = tabela.split("$$");
    QTest::qVerify(todas.last().isEmpty(), "tabela termina com $$", "", __FILE__, __LINE__);
    todas.removeLast();
    return todas;
}

} // namespace

void TesteInterpretadores::documentoDeRede_data()
{
    // lista picks the Wi-Fi list renderer instead of the configuration renderer.
    QTest::addColumn<bool>("lista");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("linhas");

    // The first row is the title with an empty value; each element follows, indented two spaces,
    // with a label ending in the title.
    QTest::newRow("cabo em DHCP sem proxy")
        << false
        << declaracao + "<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy></config>"
        << QStringList{"Rede 1$|", "  Tipo da interface da Rede 1$|ETHE", "  Tipo do IP da Rede 1$|DHCP",
                       "  Tipo do proxy da Rede 1$|0"};
    // codigo, senha and proxy_senha are masked when they have a value; an unknown tag such as
    // proxy_senha uses its own name as label.
    QTest::newRow("senhas escondidas")
        << false
        << declaracao + "<config><tipoInter>WIFI</tipoInter><SSID>Loja</SSID><codigo>segredo1</codigo>"
                        "<usuario>ana</usuario><senha>segredo2</senha><proxy_senha>segredo3</proxy_senha></config>"
        << QStringList{"Rede 1$|", "  Tipo da interface da Rede 1$|WIFI", "  SSID da Rede 1$|Loja",
                       "  Codigo de acesso ao roteador da Rede 1$|********", "  Usuário da Rede 1$|ana",
                       "  Senha da Rede 1$|********", "  proxy_senha da Rede 1$|********"};
    QTest::newRow("elemento vazio")
        << false << declaracao + "<config><lanIP></lanIP><Sinal>3</Sinal></config>"
        << QStringList{"Rede 1$|", "  Endereço IP da Rede 1$|", "  Sinal da Rede 1$|3"};
    // Modem sem usuário nem senha, como a operadora pede: vazios, não "********" nem o texto cru.
    QTest::newRow("usuário e senha vazios")
        << false << declaracao + "<config><tipoInter>GPR1</tipoInter><usuario></usuario><senha/></config>"
        << QStringList{"Rede 1$|", "  Tipo da interface da Rede 1$|GPR1", "  Usuário da Rede 1$|", "  Senha da Rede 1$|"};
    // A newline between tags collapses the document into a single "Rede 1.?" row, with angle
    // brackets turned into spaces.
    QTest::newRow("quebra de linha entre marcas")
        << false << declaracao + "<config><tipoInter>ETHE</tipoInter>\n<tipoLan>DHCP</tipoLan></config>"
        << QStringList{"Rede 1$|", "  Rede 1.?$|tipoInter ETHE /tipoInter \n tipoLan DHCP /tipoLan"};
    // Each rede gets a numbered "REDE WIFI" row starting at 1, with its fields indented four
    // spaces.
    QTest::newRow("duas redes Wi-Fi")
        << true
        << declaracao + "<redes><rede><ssid>Loja</ssid><cripto>WPA2</cripto><sinal>80</sinal></rede>"
                        "<rede><ssid>Vizinho</ssid><cripto>WEP</cripto><sinal>20</sinal></rede></redes>"
        << QStringList{"Rede 1$|",           "  REDE WIFI$|1",         "    Nome(SSID)$|Loja", "    Criptografia$|WPA2",
                       "    Sinal$|80",      "  REDE WIFI$|2",         "    Nome(SSID)$|Vizinho",
                       "    Criptografia$|WEP", "    Sinal$|20"};
    QTest::newRow("lista com elemento vazio e desconhecido")
        << true << declaracao + "<redes><rede><ssid></ssid><Sinal>1</Sinal></rede></redes>"
        << QStringList{"Rede 1$|", "  REDE WIFI$|1", "    Nome(SSID)$|", "    Sinal$|1"};
}

void TesteInterpretadores::documentoDeRede()
{
    QFETCH(bool, lista);
    QFETCH(QString, xml);
    QFETCH(QStringList, linhas);

    const QString tabela = lista ? InterpretadorDeRede::tabelaListaRedes("Rede 1", xml)
                                 : InterpretadorDeRede::tabelaConfiguracaoRede("Rede 1", xml);
    // Qualified because the fetched QStringList linhas hides the helper.
    QCOMPARE(::linhas(tabela), linhas);
}

void TesteInterpretadores::valorDoEstado_data()
{
    // posicao is the field's 1-based position, which is also its row index because row 0 is the
    // "Nome$|Valor" header.
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("linha");

    // The position decides the format: a 14-digit value at 18 becomes a date and time, while 13
    // digits, all zeros, or 14 digits at 27 stay as they came.
    QTest::newRow("data e hora") << 18 << "20170815143005" << "Data hora atual$|15/08/2017 14:30:05";
    QTest::newRow("13 dígitos") << 18 << "2017081514300" << "Data hora atual$|2017081514300";
    QTest::newRow("data zerada fica como veio") << 24 << "00000000000000" << "Ultima transmissão para Sefaz$|00000000000000";
    QTest::newRow("data") << 26 << "20200131" << "Emissão do certificado instalado$|31/01/2020";
    QTest::newRow("data com hora") << 27 << "20200131120000" << "Vencimento do certificado instalado$|20200131120000";
    // This value marks an event that never happened.
    QTest::newRow("evento que não houve") << 44 << "09999999999999" << "Violação$|NÃO DISPONÍVEL";
    QTest::newRow("evento") << 53 << "20170815143005" << "Hora do último LBS$|15/08/2017 14:30:05";
    // Codes are matched as text: "4" is known but "01" is not, and either way the raw code follows
    // in parentheses.
    QTest::newRow("estado 01") << 28 << "01" << "Estado de operação do SAT$|desconhecido (01)";
    QTest::newRow("estado 4") << 28 << "4" << "Estado de operação do SAT$|BLOQUEIO PARA DESATIVAÇÃO (4)";
    QTest::newRow("ambiente") << 29 << "1" << "Tipo de ambiente$|Produção (1)";
    QTest::newRow("UF 35") << 30 << "35" << "UF$|SÃO PAULO (35)";
    QTest::newRow("UF 23") << 30 << "23" << "UF$|CEARÁ (23)";
    QTest::newRow("UF 99") << 30 << "99" << "UF$|Desativado (99)";
    QTest::newRow("UF vazia") << 30 << "" << "UF$|Desativado ()";
    QTest::newRow("bateria") << 31 << "0" << "Nível da bateria$|Removida ou em falha (0)";
    QTest::newRow("alimentação") << 32 << "3" << "Alimentação$|USB (3)";
    QTest::newRow("alimentação desconhecida") << 32 << "7" << "Alimentação$|desconhecido (7)";
    // Positions after 58 have no label and show "?".
    QTest::newRow("depois da 58") << 59 << "x" << "?$|x";
}

void TesteInterpretadores::valorDoEstado()
{
    QFETCH(int, posicao);
    QFETCH(QString, campo);
    QFETCH(QString, linha);

    AmbienteDeControle ambiente;
    QStringList campos;
    // Each field holds its own position so every field differs; for posicao 3 the reply is
    // "1|2|campo".
    for (int i = 1; i <= posicao; ++i)
        campos << QString::number(i);
    campos[posicao - 1] = campo;
    QCOMPARE(linhas(InterpretadorDeEstado::interpretaEstado(campos.join('|'))).value(posicao), linha);
}

void TesteInterpretadores::estadoDoSatEmTabelaEResumo()
{
    AmbienteDeControle ambiente;
    const QString resposta = camposDoSat.join('|');

    const QString resumo = InterpretadorDeEstado::resumoEstado(resposta);
    const QStringList linhasDoResumo = resumo.split('\n');
    // Summary lines are "NAME: value"; the first line repeats the reply's header fields.
    QCOMPARE(linhasDoResumo.size(), 24);
    QCOMPARE(linhasDoResumo.first(), QString("000123|10000|Resposta com Sucesso|||"));
    QCOMPARE(linhasDoResumo.at(1), QString("NSERIE: 900004019"));
    QCOMPARE(linhasDoResumo.at(13), QString("DH_ATUAL: 20170815143005"));
    QCOMPARE(linhasDoResumo.at(17), QString("LISTA_ INICIAL: 00000000000000000000000000000000000000000000"));
    QCOMPARE(linhasDoResumo.at(22), QString("CERT_VENCIMENTO: 20200131"));
    // The summary reads field 28 as a number, so "01" is named here while the table below shows it
    // as unknown.
    QCOMPARE(linhasDoResumo.last(), QString("ESTADO_OPERACAO: BLOQUEIO SEFAZ"));

    const QStringList tabela = linhas(InterpretadorDeEstado::interpretaEstado(resposta));
    // One header row plus one row per field: 1 + 28 = 29.
    QCOMPARE(tabela.size(), 29);
    QCOMPARE(tabela.first(), QString("Nome$|Valor"));
    QCOMPARE(tabela.at(6), QString("Número de Série $|900004019"));
    QCOMPARE(tabela.at(28), QString("Estado de operação do SAT$|desconhecido (01)"));
    // The raw reply is saved to arquivoEstado.txt unchanged.
    QCOMPARE(ambiente.arquivo("arquivoEstado.txt"), resposta);

    // O resumo lê o estado como número.
    QStringList outro = camposDoSat;
    // "", "5" and "1a" give "?", while "00" is read as 0.
    for (const auto &[estado, nome] : {std::pair<QString, QString>{"", "?"}, {"3", "BLOQUEIO AUTÔNOMO"},
                                       {"5", "?"}, {"1a", "?"}, {"00", "DESBLOQUEADO"}}) {
        outro.last() = estado;
        QCOMPARE(InterpretadorDeEstado::resumoEstado(outro.join('|')).section('\n', -1), "ESTADO_OPERACAO: " + nome);
    }
}

void TesteInterpretadores::estadoDoMfeComDocumentosDeRede()
{
    AmbienteDeControle ambiente;
    QStringList campos = camposDoSat;
    // Pads with position numbers up to the 58 fields of the longer reply.
    while (campos.size() < 58)
        campos << QString::number(campos.size() + 1);
    QCOMPARE(linhas(InterpretadorDeEstado::interpretaEstado(campos.join('|'))).size(), 59);
    // The summary is empty for the 58-field reply.
    QCOMPARE(InterpretadorDeEstado::resumoEstado(campos.join('|')), QString());

    // Fields 34 and 57 hold XML that is expanded into sub-tables.
    campos[33] = declaracao + "<config><tipoInter>WIFI</tipoInter><seg>WPA2</seg></config>";
    campos[56] = declaracao + "<redes><rede><ssid>Loja</ssid></rede></redes>";
    const QStringList tabela = linhas(InterpretadorDeEstado::interpretaEstado(campos.join('|')));
    QCOMPARE(tabela.mid(34, 3), (QStringList{"Rede 1$|", "  Tipo da interface da Rede 1$|WIFI", "  Segurança da Rede 1$|WPA2"}));
    // Field 34's table adds two extra rows, so field 57 starts at row 57 + 2 = 59.
    QCOMPARE(tabela.mid(59, 3), (QStringList{"Redes Wifi$|", "  REDE WIFI$|1", "    Nome(SSID)$|Loja"}));
}

void TesteInterpretadores::respostaVaziaDoEstado()
{
    AmbienteDeControle ambiente;
    // An empty reply still yields the header and an empty session row.
    QCOMPARE(InterpretadorDeEstado::interpretaEstado(""), QString("Nome$|Valor$$Numero da sessão$|$$"));
    QCOMPARE(InterpretadorDeEstado::resumoEstado(""), QString());
}

void TesteInterpretadores::linhaDoLog_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("linhaDaTabela");

    QTest::newRow("quatro campos") << "20170815143005|kernel|INFO|started"
                                   << "15/08/2017 14:30:05$|kernel$|INFO$|started$$";
    QTest::newRow("cinco campos") << "20170815143005|p|t|a|b" << "15/08/2017 14:30:05$|p$|t$|ab$$";
    QTest::newRow("sem data") << "x|p|t|d" << "???$|$|$|x|p|t|d$$";
    QTest::newRow("dois campos") << "20170815143005|p" << "15/08/2017 14:30:05$|p$|$$";
    QTest::newRow("um campo") << "texto solto" << "$|$|$|texto solto$$";
    QTest::newRow("vazia") << "" << "$|$|$|$$";
}

void TesteInterpretadores::linhaDoLog()
{
    QFETCH(QString, linha);
    QFETCH(QString, linhaDaTabela);
    AmbienteDeControle ambiente;
    // The header row always comes first.
    QCOMPARE(InterpretadorDeLog::InterpretaLogMFE(linha), "Data/Hora$|Processo$|Tipo$|Detalhes$$" + linhaDaTabela);
}

void TesteInterpretadores::logInteiroEArquivo()
{
    AmbienteDeControle ambiente;
    const QString log = "20150612150350|SAT|info|nvl 2:token inicializado\n20150612150351|SAT-SEFAZ|erro|falhou\n";

    // Each log line becomes a row; the trailing newline adds a final all-empty row.
    QCOMPARE(InterpretadorDeLog::InterpretaLogMFE(log),
             QString("Data/Hora$|Processo$|Tipo$|Detalhes$$"
                     "12/06/2015 15:03:50$|SAT$|info$|nvl 2:token inicializado$$"
                     "12/06/2015 15:03:51$|SAT-SEFAZ$|erro$|falhou$$"
                     "$|$|$|$$"));
    // The raw log is saved unchanged and the save is logged at level 1.
    QCOMPARE(ambiente.arquivo("arquivoLog.txt"), log);
    QVERIFY(ambiente.log.contem(1, "Gravando arquivoLog.txt"));
}
