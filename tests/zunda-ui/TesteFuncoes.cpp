/*
 * Qt Test cases that drive the Functions view through JanelaEmTeste while a scripted
 * BibliotecaDeTeste answers each exported call. Each case checks four things: the request map
 * (IC_param) that a button produces, the message boxes reported by caixasNovas, the files written
 * under the test directory, and the table in the list window. Every case builds its own
 * JanelaEmTeste after init clears the shared screen state. Sale cases use the VendaNaTela helpers
 * to open the functions view and send a sale, then reuse the DialogVenda that stays open; most
 * close it with pushButton_Cancelar at the end. The helpers in the anonymous namespaces read the
 * list table, build a small CF-e, record progress-bar steps, count library calls and hold an
 * answer back.
 */
#include "TesteFuncoes.h"

#include "Codificacao.h"
#include "DialogFuncao.h"
#include "DialogVenda.h"
#include "EstadoDaTela.h"
#include "JanelaEmTeste.h"
#include "VendaNaTela.h"
#include "ViewFuncoes.h"
#include "dialogProgress.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Access keys given in the scripted answers of the sale and of the cancellation; the tests drop
// the first three characters with mid(3) when they build the AD and ADC file names.
const QString chaveDaVenda = QStringLiteral("CFe35240111222333000181590000000010000012345678");
const QString chaveDoCancelamento = QStringLiteral("CFe35240111222333000181590000000010000022345670");

// Anota faixa e valor de cada passo das barras de progresso que aparecerem.
class ObservadorDeProgresso : public QObject
{
public:
    // Installed on the whole application so that progress dialogs created later are also seen; the
    // destructor removes the filter, so an observer only covers the scope it lives in.
    ObservadorDeProgresso() { qApp->installEventFilter(this); }
    ~ObservadorDeProgresso() override { qApp->removeEventFilter(this); }

    // One entry per value change, formatted "min..max:value"; for example, a bar with range 0 to 7
    // set to 3 records "0..7:3".
    QStringList passos;

protected:
    // Connects to a dialog's bar only when that dialogProgress is shown, and returns false so
    // every event still reaches its target unchanged.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *progresso = qobject_cast<dialogProgress *>(objeto);
        if (progresso && evento->type() == QEvent::Show) {
            auto *barra = progresso->findChild<QProgressBar *>();
            connect(barra, &QProgressBar::valueChanged, this, [this, barra](int valor) {
                passos << QStringLiteral("%1..%2:%3").arg(barra->minimum()).arg(barra->maximum()).arg(valor);
            });
        }
        return false;
    }
};

// Returns the texts of one table row, or the header texts when linha is negative; a missing cell
// becomes an empty string, so the result always has columnCount entries.
QStringList linhaDaLista(const JanelaEmTeste &janela, int linha)
{
    auto *tabela = janela.lista()->findChild<QTableWidget *>(QStringLiteral("tableWidget_lista"));
    QStringList celulas;
    for (int coluna = 0; coluna < tabela->columnCount(); ++coluna) {
        const QTableWidgetItem *item = linha < 0 ? tabela->horizontalHeaderItem(coluna) : tabela->item(linha, coluna);
        celulas << (item ? item->text() : QString());
    }
    return celulas;
}

int linhasDaLista(const JanelaEmTeste &janela)
{
    return janela.lista()->findChild<QTableWidget *>(QStringLiteral("tableWidget_lista"))->rowCount();
}

// Builds a minimal issued CF-e whose infCFe Id is chaveDaVenda, with the given layout version.
// signAC holds the escaped forms of & and <, and the product name has non-ASCII text, so the
// escaping and UTF-8 round trips can be checked later.
QString cfeEmitido(const QString &versao)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe Id=\"%1\" versaoDadosEnt=\"%2\">"
                          "<ide><cUF>35</cUF><CNPJ>11444777000161</CNPJ><signAC>a&amp;b&lt;c</signAC>"
                          "<numeroCaixa>002</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ></emit>"
                          "<det nItem=\"1\"><prod><xProd>Pão de açúcar</xProd></prod></det></infCFe></CFe>")
        .arg(chaveDaVenda, versao);
}

// Walks every file below diretorio recursively and returns the paths relative to it, sorted, such
// as "resultCFe/resp_venda.xml"; directories are not listed.
QStringList arquivosEm(const QString &diretorio)
{
    QStringList nomes;
    QDirIterator iterador(diretorio, QDir::Files, QDirIterator::Subdirectories);
    while (iterador.hasNext())
        nomes << QDir(diretorio).relativeFilePath(iterador.next());
    nomes.sort();
    return nomes;
}

} // namespace

void TesteFuncoes::init()
{
    // QtTest calls init before every test function and before every data row, so each case starts
    // with a cleared screen state.
    limpaEstadoDaTela();
}

// Each row gives the button, the function name expected in the request, whether the activation
// code goes along, and the library export the click must reach.
void TesteFuncoes::pedidosDasFuncoesSimples_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<bool>("levaCodigo");
    QTest::addColumn<QString>("exportacao");
    QTest::newRow("consulta") << "pushButton_ConsultaMFE" << "ConsultaMFE" << false << "ConsultarSAT";
    QTest::newRow("atualizar") << "pushButton_Atualizar" << "Atualizar" << true << "AtualizarSoftwareSAT";
    QTest::newRow("desbloquear") << "pushButton_DesbloquearMFE" << "DesbloquearMFE" << true << "DesbloquearSAT";
}

void TesteFuncoes::pedidosDasFuncoesSimples()
{
    QFETCH(QString, botao);
    QFETCH(QString, funcao);
    QFETCH(bool, levaCodigo);
    QFETCH(QString, exportacao);

    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    // The answer is scripted before consulta because the click makes the call; its second and
    // third pipe fields become the box text "08000 - Feito".
    janela.biblioteca.responde(exportacao, QStringLiteral("1|08000|Feito"));
    const IC_param pedido = janela.consulta<ViewFuncoes>(botao);

    // The request holds only funcao, plus codigo and confCod when the function takes the
    // activation code.
    IC_param esperado{{"funcao", funcao}};
    if (levaCodigo)
        esperado.insert({{"codigo", "codigo123"}, {"confCod", "codigo123"}});
    QCOMPARE(pedido, esperado);
    const QStringList chamada = janela.biblioteca.ultimaChamada();
    QCOMPARE(chamada.value(0), exportacao);
    // From index 2 on, the call's arguments are the code alone when levaCodigo is set, and nothing
    // otherwise.
    QCOMPARE(chamada.mid(2), levaCodigo ? QStringList{"codigo123"} : QStringList());
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|08000 - Feito"});
}

// Bloquear para as vendas da loja: só depois de confirmado.
void TesteFuncoes::bloquearPedeConfirmacao()
{
    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    janela.biblioteca.responde(QStringLiteral("BloquearSAT"), QStringLiteral("1|16000|Equipamento SAT bloqueado com sucesso||"));
    const QString pergunta = QStringLiteral(
        "pergunta||Bloquear o equipamento impede todas as vendas da loja até que ele seja desbloqueado.\n"
        "Bloquear mesmo assim?");

    // The first click comes before respostaDaPergunta is set to yes: the question is shown and no
    // library call is made, so a missing yes stops before the equipment is reached.
    janela.clica(QStringLiteral("pushButton_BloquearMFE"));
    QCOMPARE(janela.caixasNovas(), QStringList{pergunta});
    QVERIFY(janela.biblioteca.chamadas().isEmpty());

    janela.tela.respostaDaPergunta = ITelaDaInterface::RespostaSim;
    // With yes set, the click goes through. The question is asked again on this click, which is
    // why caixasNovas lists it once more before the result.
    const IC_param pedido = janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_BloquearMFE"));
    QCOMPARE(pedido, (IC_param{{"funcao", "BloquearMFE"}, {"codigo", "codigo123"}, {"confCod", "codigo123"}}));
    QCOMPARE(janela.biblioteca.ultimaChamada().value(0), QStringLiteral("BloquearSAT"));
    QCOMPARE(janela.caixasNovas(),
             (QStringList{pergunta, "informação|Resultado|16000 - Equipamento SAT bloqueado com sucesso"}));
}

// O estado operacional pede o código no diálogo e mostra a resposta como tabela, com barra de progresso.
void TesteFuncoes::estadoOperacionalViraTabela()
{
    JanelaEmTeste janela;
    // Index 19 of the combo box must reach the request as the integer 35; the check of
    // QVariant::Int below makes a string "35" fail.
    janela.escolhe(QStringLiteral("comboBox_estado"), 19);
    janela.clica(QStringLiteral("toolButton_Funcao"));
    janela.biblioteca.responde(QStringLiteral("ConsultarStatusOperacional"),
                               QStringLiteral("1|10000|Resposta com Sucesso|0000|Consultado|900004019"));
    // The handler is registered before consulta, since DialogFuncao appears during it; it types
    // the code twice and presses Enviar.
    quandoAparecer<DialogFuncao>([](DialogFuncao *dialogo) {
        QTest::keyClicks(dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_Codigo")), QStringLiteral("codigo123"));
        QTest::keyClicks(dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_CodConf")), QStringLiteral("codigo123"));
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
    // Created before the click so that the Show event of the progress dialog is caught.
    ObservadorDeProgresso progresso;

    const IC_param pedido = janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_EstadoOperacional"));
    QCOMPARE(pedido, (IC_param{{"funcao", "EstadoOperacional"}, {"estado", 35}, {"codigo", "codigo123"},
                               {"confCod", "codigo123"}}));
    QCOMPARE(pedido.value(QStringLiteral("estado")).type(), QVariant::Int);
    // Only the Sefaz message is boxed, built from the fourth and fifth fields of the answer:
    // "0000|Consultado" becomes "0000 - Consultado".
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem Sefaz|0000 - Consultado"});

    QVERIFY(janela.lista()->isVisible());
    QCOMPARE(janela.lista()->windowTitle(), QStringLiteral("ESTADO OPERACIONAL"));
    QCOMPARE(linhaDaLista(janela, -1), (QStringList{"Nome", "Valor"}));
    QCOMPARE(linhasDaLista(janela), 6);
    QCOMPARE(linhaDaLista(janela, 0), (QStringList{"Numero da sessão", "1"}));
    QCOMPARE(linhaDaLista(janela, 4), (QStringList{"Mensagem da Sefaz", "Consultado"}));
    // Eight steps for a bar with range 0..7, one per value from 0 to 7.
    QCOMPARE(progresso.passos, (QStringList{"0..7:0", "0..7:1", "0..7:2", "0..7:3", "0..7:4", "0..7:5", "0..7:6", "0..7:7"}));
    clicaEm(janela.lista(), QStringLiteral("pushButton_Fechar"));
    QVERIFY(!janela.lista()->isVisible());
}

// O resumo "NOME:valor" do estado operacional, quando é ele que vai à lista: o valor com ":" (o
// endereço MAC) aparece inteiro.
void TesteFuncoes::resumoDoEstadoDivideNoPrimeiroDoisPontos()
{
    JanelaEmTeste janela;
    // Calls reportaFim directly with a finished result, so no library call is involved;
    // nomeParseRetorno holds NAME:value lines separated by newlines.
    janela.view<ViewFuncoes>()->reportaFim(
        {{"funcao", "EstadoOperacional"}, {"resultado", "sucesso"}, {"msgRetornoSAT", "Resposta com Sucesso"},
         {"nomeParseRetorno", "NSERIE:900004019\nLAN_MAC:00:1A:2B:3C:4D:5E\nSEM_VALOR"}});
    QVERIFY(janela.lista()->isVisible());
    QCOMPARE(linhasDaLista(janela), 3);
    QCOMPARE(linhaDaLista(janela, 0), (QStringList{"NSERIE", "900004019"}));
    // The line is split on its first colon only, so the MAC address keeps its own colons; a line
    // with no colon, such as SEM_VALOR, gets an empty value.
    QCOMPARE(linhaDaLista(janela, 1), (QStringList{"LAN_MAC", "00:1A:2B:3C:4D:5E"}));
    QCOMPARE(linhaDaLista(janela, 2), (QStringList{"SEM_VALOR", ""}));
}

// O log extraído vira a tabela "LOG"; "Salvar" grava cabeçalho e linhas separados por tabulação.
void TesteFuncoes::logViraTabelaEGravaEmTexto()
{
    JanelaEmTeste janela;
    janela.clica(QStringLiteral("toolButton_Funcao"));
    // Two log lines with pipe-separated fields; the answer carries them base64-encoded in its
    // sixth field, after two empty fields.
    const QByteArray log = "20170815143005|kernel|INFO|iniciado\n20170815143006|app|ERRO|falhou";
    const QString base64 = QString::fromLatin1(codificacao::Codificacao::codificaBase64(log.constData(), log.size()));
    janela.biblioteca.responde(QStringLiteral("ExtrairLogs"), QStringLiteral("1|15000|Transferência completa|||") + base64);
    // With a stored code and the module inactive, the handler only waits until the code field is
    // filled before it sends. The request must carry "57213864", not the stored "guardado1".
    gravaCodigoAtivacao(QStringLiteral("guardado1|guardado1"));
    gravaModuloAtivo(false);
    quandoAparecer<DialogFuncao>([](DialogFuncao *dialogo) {
        QTRY_VERIFY(!dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_Codigo"))->text().isEmpty());
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });

    const IC_param pedido = janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_Log"));
    QCOMPARE(pedido, (IC_param{{"funcao", "Log"}, {"codigo", "57213864"}, {"confCod", "57213864"}, {"decodBase64", "nao"}}));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QCOMPARE(janela.lista()->windowTitle(), QStringLiteral("LOG"));
    QCOMPARE(linhaDaLista(janela, -1), (QStringList{"Data/Hora", "Processo", "Tipo", "Detalhes"}));
    QCOMPARE(linhasDaLista(janela), 2);
    // The raw timestamp 20170815143006 is shown as "15/08/2017 14:30:06".
    QCOMPARE(linhaDaLista(janela, 1), (QStringList{"15/08/2017 14:30:06", "app", "ERRO", "falhou"}));

    const QString saidas = QDir(janela.dir.path()).filePath(QStringLiteral("saidas"));
    QDir().mkpath(saidas);
    janela.tela.arquivoParaSalvar = QDir(saidas).filePath(QStringLiteral("log.txt"));
    clicaEm(janela.lista(), QStringLiteral("pushButton_Salvar"));
    // The first proposal is a bare name of the form LOG_...txt; after one save, the next proposal
    // is inside the folder used (checked below).
    QVERIFY(janela.tela.propostaDeArquivo.startsWith(QLatin1String("LOG_")));
    QVERIFY(janela.tela.propostaDeArquivo.endsWith(QLatin1String(".txt")));
    // Every row, the header included, ends with a tab before its newline, and each saved timestamp
    // carries a trailing colon that the table does not show.
    QCOMPARE(janela.arquivo(QStringLiteral("saidas/log.txt")),
             QStringLiteral("Data/Hora\tProcesso\tTipo\tDetalhes\t\n"
                            "15/08/2017 14:30:05:\tkernel\tINFO\tiniciado\t\n"
                            "15/08/2017 14:30:06:\tapp\tERRO\tfalhou\t\n"));
    QCOMPARE(janela.caixasNovas(),
             QStringList{QStringLiteral("no topo|Gravação|Dados gravados no arquivo %1.").arg(janela.tela.arquivoParaSalvar)});
    // O diretório do processo fica onde estava; a próxima proposta começa na pasta usada.
    QCOMPARE(QDir::currentPath(), QDir(janela.dir.path()).canonicalPath());
    clicaEm(janela.lista(), QStringLiteral("pushButton_Salvar"));
    QVERIFY(janela.tela.propostaDeArquivo.startsWith(QDir(saidas).filePath(QStringLiteral("LOG_"))));
    // Hidden here because the list window otherwise stays visible after the save.
    janela.lista()->hide();
}

// Sem nome, num diretório ou num FIFO sem leitor (que prendia a tela na abertura): só o registro
// do erro, sem caixa, e o destino fica como estava.
void TesteFuncoes::gravarOndeNaoSePodeSoRegistra_data()
{
    // Each row gives a destination relative to the test directory and a text the error log must
    // contain.
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("sem nome") << QString() << "destino vazio";
    QTest::newRow("diretório") << "pasta" << "é um diretório";
    QTest::newRow("FIFO sem leitor") << "fifo" << "ninguém lendo o FIFO";
}

void TesteFuncoes::gravarOndeNaoSePodeSoRegistra()
{
    QFETCH(QString, destino);
    QFETCH(QString, motivo);
    JanelaEmTeste janela;
    const QDir dir(janela.dir.path());
    QVERIFY(dir.mkdir(QStringLiteral("pasta")));
    // The directory and the FIFO are created in every row, so rows differ only in
    // arquivoParaSalvar; no reader ever opens the FIFO.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    // An empty destino stays a null QString instead of being joined to the directory path.
    janela.tela.arquivoParaSalvar = destino.isEmpty() ? QString() : dir.filePath(destino);
    clicaEm(janela.lista(), QStringLiteral("pushButton_Salvar"));
    QVERIFY(janela.log.algumaContem(QStringLiteral("Erro abrindo")));
    QVERIFY(janela.log.algumaContem(motivo));
    QCOMPARE(janela.caixasNovas(), QStringList());
    // Both targets are left as they were: the folder is still a directory and the FIFO has
    // received no bytes.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("pasta"))).isDir());
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("fifo"))).size(), qint64(0));
}

// Texto de resultado com mais de 1000 caracteres: caixas de 1000 em 1000, sem a caixa comum.
void TesteFuncoes::textoLongoEmCaixasDeMil()
{
    JanelaEmTeste janela;
    // "1|08000|" is 8 characters, plus 2492 x's, giving 2500 characters, which split into boxes of
    // 1000, 1000 and 500.
    const QString resposta = QStringLiteral("1|08000|") + QString(2492, QLatin1Char('x'));
    janela.biblioteca.responde(QStringLiteral("ConsultarSAT"), resposta);
    janela.clica(QStringLiteral("toolButton_Funcao"));
    janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_ConsultaMFE"));
    // The boxes have an empty title and split the whole raw answer, not the "code - message" text.
    QCOMPARE(janela.caixasNovas(), (QStringList{"simples||" + resposta.left(1000), "simples||" + resposta.mid(1000, 1000),
                                                "simples||" + resposta.mid(2000)}));
}

void TesteFuncoes::vendaGuardaOCFeEGeraOCancelamento_data()
{
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("cliente");
    // elementoDoCliente is empty in every row, so dest must have no child element, whatever the
    // layout or client number.
    QTest::addColumn<QString>("elementoDoCliente"); // vazio: "dest" sem filhos
    // O cancelamento não identifica o consumidor, em nenhum leiaute.
    QTest::newRow("leiaute 0.07: sem cliente") << "0.07" << "11144477735" << "";
    QTest::newRow("leiaute 0.08: CPF") << "0.08" << "11144477735" << "";
    QTest::newRow("leiaute 0.08: CNPJ") << "0.08" << "11222333000181" << "";
}

void TesteFuncoes::vendaGuardaOCFeEGeraOCancelamento()
{
    QFETCH(QString, versao);
    QFETCH(QString, cliente);
    QFETCH(QString, elementoDoCliente);

    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    const IC_param pedido =
        VendaNaTela::vende(janela, VendaNaTela::resposta(cfeEmitido(versao).toUtf8(), chaveDaVenda, cliente));
    QCOMPARE(pedido, (IC_param{{"funcao", "EnviarDadosVenda"}, {"codigo", "codigo123"}, {"confCod", "codigo123"},
                               {"conteudoXml", janela.arquivo(QStringLiteral("venda.xml"))}}));
    // The library's fourth argument is the XML text read from venda.xml, the same text that goes
    // into conteudoXml.
    QCOMPARE(janela.biblioteca.ultimaChamada().value(3), janela.arquivo(QStringLiteral("venda.xml")));

    const QString resposta = janela.dir.filePath(QStringLiteral("resultCFe/resp_venda.xml"));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório " + resposta});
    QCOMPARE(janela.arquivo(QStringLiteral("resultCFe/resp_venda.xml")), cfeEmitido(versao));
    // The CF-e is also saved as AD plus the key without its leading "CFe", with the .xml
    // extension.
    QCOMPARE(janela.arquivo(QStringLiteral("resultCFe/AD") + chaveDaVenda.mid(3) + QStringLiteral(".xml")), cfeEmitido(versao));
    DialogVenda *dialogo = VendaNaTela::dialogoAberto();
    const QString mostrado = dialogo->findChild<QTextEdit *>(QStringLiteral("textEdit_resp"))->toPlainText();
    QVERIFY(mostrado.contains(QStringLiteral("Data/Hora da Emissão: 2024/01/31 12:00:00")));
    QVERIFY(mostrado.contains(QStringLiteral("Chave de Consulta: ") + chaveDaVenda));
    QVERIFY(mostrado.contains(QStringLiteral("Pão de açúcar")));

    clicaEm(dialogo, QStringLiteral("pushButton_gerarXmlCancelamento"));
    const QString cancelamento = janela.dir.filePath(QStringLiteral("para_cancelar/cancelar_venda.xml"));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório " + cancelamento});
    const QString texto = janela.arquivo(QStringLiteral("para_cancelar/cancelar_venda.xml"));
    // Checked as text first: an XML declaration, then elements indented by four spaces.
    QVERIFY(texto.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFeCanc>\n    <infCFe")));
    QDomDocument documento;
    QVERIFY(documento.setContent(texto));
    const QDomElement infCFe = documento.documentElement().firstChildElement(QStringLiteral("infCFe"));
    QCOMPARE(documento.documentElement().tagName(), QStringLiteral("CFeCanc"));
    QCOMPARE(infCFe.attribute(QStringLiteral("chCanc")), chaveDaVenda);
    const QDomElement ide = infCFe.firstChildElement(QStringLiteral("ide"));
    // ide starts with CNPJ, and its values come from the sale's ide, not from emit; signAC reads
    // back unescaped after parsing, and numeroCaixa keeps its leading zeros.
    QCOMPARE(ide.firstChildElement().tagName(), QStringLiteral("CNPJ"));
    QCOMPARE(ide.firstChildElement(QStringLiteral("CNPJ")).text(), QStringLiteral("11444777000161"));
    QCOMPARE(ide.firstChildElement(QStringLiteral("signAC")).text(), QStringLiteral("a&b<c")); // escapado ao gravar
    QCOMPARE(ide.firstChildElement(QStringLiteral("numeroCaixa")).text(), QStringLiteral("002"));
    const QDomElement documentoDoCliente = infCFe.firstChildElement(QStringLiteral("dest")).firstChildElement();
    QCOMPARE(documentoDoCliente.tagName(), elementoDoCliente);
    QCOMPARE(documentoDoCliente.text(), elementoDoCliente.isEmpty() ? QString() : cliente);
    QVERIFY(!infCFe.firstChildElement(QStringLiteral("emit")).isNull());
    // total is required even though cfeEmitido has no total element, so the cancellation carries
    // one the sale did not have.
    QVERIFY(!infCFe.firstChildElement(QStringLiteral("total")).isNull());

    clicaEm(dialogo, QStringLiteral("pushButton_abrirBrowser"));
    // abertoNoNavegador records the path handed to the browser; a successful open shows no box.
    QCOMPARE(janela.tela.abertoNoNavegador, cancelamento);
    QCOMPARE(janela.caixasNovas(), QStringList());
    // Sem programa que abra o arquivo, o técnico fica sabendo onde ele está.
    janela.tela.navegadorAbre = false;
    clicaEm(dialogo, QStringLiteral("pushButton_abrirBrowser"));
    QCOMPARE(janela.caixasNovas(),
             QStringList{"aviso|Abrir no Browser|Nenhum programa deste computador abre o arquivo " + cancelamento
                         + ".\nAbra-o pelo gerenciador de arquivos ou instale um navegador."});
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}

void TesteFuncoes::cancelamentoUsaAChaveDaUltimaVenda()
{
    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    VendaNaTela::vende(janela, VendaNaTela::resposta(cfeEmitido(QStringLiteral("0.07")).toUtf8(), chaveDaVenda));
    DialogVenda *dialogo = VendaNaTela::dialogoAberto();
    // Generates the cancellation file, closes the dialog and discards the pending boxes, so later
    // checks only see what follows.
    clicaEm(dialogo, QStringLiteral("pushButton_gerarXmlCancelamento"));
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
    janela.caixasNovas();

    janela.clica(QStringLiteral("pushButton_CancelarVenda"));
    // The dialog opened by pushButton_CancelarVenda hides the button that generates a
    // cancellation.
    QVERIFY(!VendaNaTela::dialogoAberto()->findChild<QPushButton *>(QStringLiteral("pushButton_gerarXmlCancelamento"))->isVisible());
    const QString arquivoDeCancelamento = janela.dir.filePath(QStringLiteral("para_cancelar/cancelar_venda.xml"));
    const IC_param pedido = VendaNaTela::enviaPeloDialogo(
        janela, arquivoDeCancelamento, VendaNaTela::resposta(cfeEmitido(QStringLiteral("0.07")).toUtf8(), chaveDoCancelamento),
        QStringLiteral("CancelarUltimaVenda"));
    QCOMPARE(pedido, (IC_param{{"funcao", "CancelarUltimaVenda"}, {"codigo", "codigo123"}, {"confCod", "codigo123"},
                               {"conteudoXml", janela.arquivo(QStringLiteral("para_cancelar/cancelar_venda.xml"))},
                               {"chaveCFe", chaveDaVenda}}));
    // The library receives the code and the sale key as arguments 2 and 3, matching chaveCFe in
    // the request.
    QCOMPARE(janela.biblioteca.ultimaChamada().mid(2, 2), (QStringList{"codigo123", chaveDaVenda}));
    // The cancellation answer is saved as ADC plus chaveDoCancelamento without its first three
    // characters, and also as resp_cancelar_venda.xml.
    QCOMPARE(janela.arquivo(QStringLiteral("resultCFe/ADC") + chaveDoCancelamento.mid(3) + QStringLiteral(".xml")),
             cfeEmitido(QStringLiteral("0.07")));
    QVERIFY(QFile::exists(janela.dir.filePath(QStringLiteral("resultCFe/resp_cancelar_venda.xml"))));

    // Outro envio leva de novo a chave da venda, não a do CF-e de cancelamento que acabou de chegar.
    const IC_param segundo = VendaNaTela::enviaPeloDialogo(janela, arquivoDeCancelamento,
                                                           QStringLiteral("124|07007|1218|Erro de validação do conteúdo||"),
                                                           QStringLiteral("CancelarUltimaVenda"));
    // This second answer is a rejection, and the key is checked both in the request map and in the
    // library call's fourth argument.
    QCOMPARE(segundo.value(QStringLiteral("chaveCFe")).toString(), chaveDaVenda);
    QCOMPARE(janela.biblioteca.ultimaChamada().value(3), chaveDaVenda);
    clicaEm(VendaNaTela::dialogoAberto(), QStringLiteral("pushButton_Cancelar"));
}

// A venda emitida cuja cópia não pode ser gravada: o aviso diz onde e por quê, e a venda ainda pode
// ser cancelada pelo diálogo.
void TesteFuncoes::vendaNaoGravadaAvisaEPodeSerCancelada()
{
    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    // A directory named resp_venda.xml is made first, so saving the answer there fails and the
    // warning gives the full path and the reason.
    QVERIFY(QDir(janela.dir.path()).mkpath(QStringLiteral("resultCFe/resp_venda.xml")));
    VendaNaTela::vende(janela, VendaNaTela::resposta(cfeEmitido(QStringLiteral("0.07")).toUtf8(), chaveDaVenda));

    const QString resposta = janela.dir.filePath(QStringLiteral("resultCFe/resp_venda.xml"));
    QCOMPARE(janela.caixasNovas(),
             QStringList{"aviso|Falha na gravação|resp_venda.xml não foi gravado: " + resposta + " é um diretório."});
    DialogVenda *dialogo = VendaNaTela::dialogoAberto();
    // Nothing was saved to open, so the browser button is disabled, yet the cancellation below is
    // still generated with chaveDaVenda.
    QVERIFY(!dialogo->findChild<QPushButton *>(QStringLiteral("pushButton_abrirBrowser"))->isEnabled());
    clicaEm(dialogo, QStringLiteral("pushButton_gerarXmlCancelamento"));
    const QString cancelamento = janela.dir.filePath(QStringLiteral("para_cancelar/cancelar_venda.xml"));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório " + cancelamento});
    QVERIFY(janela.arquivo(QStringLiteral("para_cancelar/cancelar_venda.xml")).contains(chaveDaVenda));
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}

// Uma chave com separadores de caminho na resposta não escreve nada, nem dentro nem fora das pastas.
void TesteFuncoes::chaveHostilNaoGravaNada()
{
    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    // resultCFe/AD is created first, so the ".." steps in the refused name would resolve to real
    // folders if the name were used.
    QDir(janela.dir.path()).mkpath(QStringLiteral("resultCFe/AD"));
    const QString hostil = QStringLiteral("CFe/../../fora");
    VendaNaTela::vende(janela, VendaNaTela::resposta(cfeEmitido(QStringLiteral("0.07")).toUtf8(), hostil));

    // The refused name is "AD" plus the key without its first three characters, plus ".xml":
    // "CFe/../../fora" gives "AD/../../fora.xml".
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Falha na gravação|Nome de arquivo recusado: \"AD/../../fora.xml\".\n"
                                               "Nada foi gravado."});
    const QStringList arquivos = arquivosEm(janela.dir.path());
    // No file anywhere under the test directory has "fora" in its path, and resp_venda.xml is not
    // written either.
    QVERIFY2(!arquivos.join(QLatin1Char(' ')).contains(QLatin1String("fora")), qPrintable(arquivos.join(' ')));
    QVERIFY(!arquivos.contains(QStringLiteral("resultCFe/resp_venda.xml")));
    // With nothing saved, generating a cancellation stays disabled.
    QVERIFY(!VendaNaTela::dialogoAberto()->findChild<QPushButton *>(QStringLiteral("pushButton_gerarXmlCancelamento"))->isEnabled());
    clicaEm(VendaNaTela::dialogoAberto(), QStringLiteral("pushButton_Cancelar"));
}

namespace {

int chamadasDe(JanelaEmTeste &janela, const QString &funcao)
{
    int quantas = 0;
    for (const QStringList &chamada : janela.biblioteca.chamadas())
        quantas += chamada.value(0) == funcao;
    return quantas;
}

// O equipamento demora a responder a função até o fim do escopo, mesmo num teste que falha no meio.
class RespostaSegurada
{
public:
    // Holds the answer for funcao from construction until solta. The destructor calls solta even
    // after an explicit call, so a failing QVERIFY still releases the answer.
    RespostaSegurada(BibliotecaDeTeste &biblioteca, const QString &funcao)
        : m_biblioteca(biblioteca)
        , m_funcao(funcao)
    {
        m_biblioteca.segura(m_funcao);
    }
    ~RespostaSegurada() { solta(); }
    void solta() { m_biblioteca.solta(m_funcao); }

private:
    BibliotecaDeTeste &m_biblioteca;
    QString m_funcao;
};

// Looks the button up by object name; the result is null if no button of that name exists.
QPushButton *botaoDo(DialogVenda *dialogo, const char *nome)
{
    return dialogo->findChild<QPushButton *>(QLatin1String(nome));
}

} // namespace

// Um clique duplo em "Enviar" enquanto o equipamento demora: um CF-e só. Do clique ao desfecho nada
// no diálogo envia, troca o arquivo, gera cancelamento ou consulta sessão.
void TesteFuncoes::cliqueDuploEmEnviarEmiteUmCFe()
{
    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    VendaNaTela::vende(janela, VendaNaTela::resposta(cfeEmitido(QStringLiteral("0.07")).toUtf8(), chaveDaVenda));
    janela.caixasNovas();
    DialogVenda *dialogo = VendaNaTela::dialogoAberto();
    // The earlier sale enabled cancellation generation; the test checks below that it is enabled
    // again after the double click.
    QVERIFY(botaoDo(dialogo, "pushButton_gerarXmlCancelamento")->isEnabled());

    // Holding the answer keeps the first send in progress while the other presses arrive.
    RespostaSegurada segurada(janela.biblioteca, QStringLiteral("EnviarDadosVenda"));
    // Counts the executa signals the view emits, one per request started.
    QSignalSpy pedidos(janela.view<ViewFuncoes>(), &ViewFuncoes::executa);
    // O clique duplo de verdade: pressiona, solta, o segundo pressionar (duplo) e solta.
    QPushButton *enviar = botaoDo(dialogo, "pushButton_Enviar");
    QTest::mouseClick(enviar, Qt::LeftButton);
    QTest::mouseDClick(enviar, Qt::LeftButton);
    QTest::mouseRelease(enviar, Qt::LeftButton);
    // Waits up to 30 seconds until there are two EnviarDadosVenda calls: the one from the sale
    // above and one from these presses.
    QVERIFY(QTest::qWaitFor([&] { return chamadasDe(janela, QStringLiteral("EnviarDadosVenda")) == 2; }, 30000));
    for (const char *botao : {"pushButton_Enviar", "pushButton_abrirArquivo", "pushButton_gerarXmlCancelamento",
                              "pushButton_consultarSessao"})
        QVERIFY2(!botaoDo(dialogo, botao)->isEnabled(), botao);
    // A click on Enviar while it is disabled must not start a request.
    clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    segurada.solta();
    // The answer is released and the test waits for the request to finish; qWait(0) then runs
    // pending events so the button states are up to date.
    janela.esperaFim(pedidos);
    QTest::qWait(0);

    // A single executa for every press made, and still only two library calls.
    QCOMPARE(pedidos.count(), 1);
    QCOMPARE(chamadasDe(janela, QStringLiteral("EnviarDadosVenda")), 2);
    QVERIFY(botaoDo(dialogo, "pushButton_Enviar")->isEnabled());
    QVERIFY(botaoDo(dialogo, "pushButton_gerarXmlCancelamento")->isEnabled());
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}

// Depois de uma venda aceita e de uma recusada, a tela da recusa não gera o cancelamento da venda
// anterior, e a resposta recusada e a explicação ficam à vista depois da caixa.
void TesteFuncoes::recusaDepoisDaVendaNaoGeraCancelamento()
{
    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    VendaNaTela::vende(janela, VendaNaTela::resposta(cfeEmitido(QStringLiteral("0.07")).toUtf8(), chaveDaVenda));
    janela.caixasNovas();

    const QString recusada = janela.dir.filePath(QStringLiteral("recusada.xml"));
    // A minimal file to send through the dialog, so that the refused answer below comes from a
    // real send.
    QFile arquivo(recusada);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("<CFe/>");
    arquivo.close();
    const QString recusa = QStringLiteral("124|06010|1999|Erro de validação do conteúdo.||");
    VendaNaTela::enviaPeloDialogo(janela, recusada, recusa, QStringLiteral("EnviarDadosVenda"));
    const QStringList caixas = janela.caixasNovas();
    QCOMPARE(caixas.size(), 1);
    // The box joins the second and fourth fields of the answer: "06010 - Erro de validação do
    // conteúdo.".
    QVERIFY2(caixas.first().startsWith(QStringLiteral("aviso|Operação não realizada|06010 - Erro de validação do conteúdo.")),
             qPrintable(caixas.first()));

    DialogVenda *dialogo = VendaNaTela::dialogoAberto();
    const QString mostrado = dialogo->findChild<QTextEdit *>(QStringLiteral("textEdit_resp"))->toPlainText();
    QVERIFY2(mostrado.startsWith(recusa), qPrintable(mostrado));
    // section(..., 2) takes the box text from its third field on, and that explanation must also
    // appear in the text edit after the raw answer.
    QVERIFY2(mostrado.contains(caixas.first().section(QLatin1Char('|'), 2)), qPrintable(mostrado));
    QVERIFY(!botaoDo(dialogo, "pushButton_gerarXmlCancelamento")->isEnabled());
    // Clicking the disabled button creates no para_cancelar folder and shows no box.
    clicaEm(dialogo, QStringLiteral("pushButton_gerarXmlCancelamento"));
    QVERIFY(!QFileInfo::exists(janela.dir.filePath(QStringLiteral("para_cancelar"))));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QVERIFY(botaoDo(dialogo, "pushButton_Enviar")->isEnabled());
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}

// Funções → "Consultar Sessão": a resposta guardada de uma venda traz o CF-e, gravado como o de uma
// venda respondida na hora, e o cancelamento dela pode ser gerado.
void TesteFuncoes::sessaoConsultadaGravaOCFe()
{
    JanelaEmTeste janela;
    VendaNaTela::abreFuncoes(janela);
    janela.clica(QStringLiteral("pushButton_ConsultarSessao"));
    DialogVenda *dialogo = VendaNaTela::dialogoAberto();
    QVERIFY(dialogo);
    // The session number 4321 becomes the library's last argument and part of the names
    // resp_sessao_4321.xml and cancelar_sessao_4321.xml.
    dialogo->findChild<QSpinBox *>(QStringLiteral("spinBox_sessao"))->setValue(4321);
    janela.biblioteca.responde(QStringLiteral("ConsultarNumeroSessao"),
                               VendaNaTela::resposta(cfeEmitido(QStringLiteral("0.07")).toUtf8(), chaveDaVenda));
    QSignalSpy pedidos(janela.view<ViewFuncoes>(), &ViewFuncoes::executa);
    clicaEm(dialogo, QStringLiteral("pushButton_consultarSessao"));
    const IC_param pedido = janela.esperaFim(pedidos);
    QCOMPARE(pedido.value(QStringLiteral("funcao")).toString(), QStringLiteral("ConsultarSessao"));
    QCOMPARE(janela.biblioteca.ultimaChamada().mid(2), (QStringList{"codigo123", "4321"}));

    const QString resposta = janela.dir.filePath(QStringLiteral("resultCFe/resp_sessao_4321.xml"));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório " + resposta});
    QCOMPARE(janela.arquivo(QStringLiteral("resultCFe/AD") + chaveDaVenda.mid(3) + QStringLiteral(".xml")),
             cfeEmitido(QStringLiteral("0.07")));
    clicaEm(dialogo, QStringLiteral("pushButton_gerarXmlCancelamento"));
    QVERIFY(janela.arquivo(QStringLiteral("para_cancelar/cancelar_sessao_4321.xml")).contains(chaveDaVenda));

    // Uma sessão que o equipamento não conhece: nada gravado, a resposta fica à vista.
    janela.caixasNovas();
    janela.biblioteca.responde(QStringLiteral("ConsultarNumeroSessao"), QStringLiteral("125|11003|Sessão não existe|||"));
    QSignalSpy outros(janela.view<ViewFuncoes>(), &ViewFuncoes::executa);
    clicaEm(dialogo, QStringLiteral("pushButton_consultarSessao"));
    janela.esperaFim(outros);
    // Only the first three sections are compared, type, title and "code - message", since the box
    // text may go on.
    QCOMPARE(janela.caixasNovas().value(0).section(QLatin1Char('|'), 0, 2),
             QStringLiteral("aviso|Operação não realizada|11003 - Sessão não existe"));
    QVERIFY(dialogo->findChild<QTextEdit *>(QStringLiteral("textEdit_resp"))->toPlainText().contains(QStringLiteral("11003")));
    // The earlier successful lookup had enabled cancellation generation; the failed lookup
    // disables it again.
    QVERIFY(!botaoDo(dialogo, "pushButton_gerarXmlCancelamento")->isEnabled());
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}
