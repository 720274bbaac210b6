/*
 * Drives the real main window, through a helper that clicks, types and collects the message boxes
 * it raises, against a freshly started chain for each test. Each test clears saved screen state
 * first, then checks the boxes raised as "kind|title|text" strings, files written under the
 * window's directory and the emulator's state file read back as JSON. The first-day test walks a
 * new device through the screens in order, for a SAT and an MF-e; the rest cover a stopped
 * service, network fields refused before sending, the cancellation dialog, remembering only an
 * accepted code, a code changed from the command line, and a consumer CNPJ warned about and
 * explained.
 */
#include "TesteJanelaNaCadeia.h"

#include "CodigoGuardado.h"
#include "DadosDeTeste.h"
#include "DialogFuncao.h"
#include "DialogVenda.h"
#include "DriverSefaz.h"
#include "JanelaEmTeste.h"
#include "JanelaNaCadeia.h"
#include "ListaInWindow.h"
#include "ProcessoDoProjeto.h"
#include "VendaDeTeste.h"
#include "ViewAtivacao.h"
#include "ViewFimAFim.h"
#include "ViewFuncoes.h"
#include "ViewRede.h"
#include "ViewTrocaCod.h"
#include "ViewVinculacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

using namespace DadosDeTeste;

// Registering Modo as a metatype is what lets it be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(CadeiaEmTeste::Modo)

namespace {

// Used as the new code in the code-change step, and afterwards expected already filled in wherever
// the window shows the code.
const QString codigoNovo = QStringLiteral("TrocadoNoDia1");

QDialog *modalAberto()
{
    // Yields null when the active modal widget is not a QDialog or no modal is open.
    return qobject_cast<QDialog *>(QApplication::activeModalWidget());
}

void digitaCodigoNaPagina(JanelaNaCadeia &janela, const QString &codigo)
{
    janela.digita(QStringLiteral("lineEdit_codigo"), codigo);
    janela.digita(QStringLiteral("lineEdit_confCodigo"), codigo);
}

// O diálogo de código das funções: código e confirmação digitados, enviado.
void respondeDialogoDeCodigo(const QString &codigo)
{
    // Each field is cleared before typing because keyClicks appends to what is there, and the
    // dialog may open with a code already filled in.
    quandoAparecer<DialogFuncao>([codigo](DialogFuncao *dialogo) {
        for (const char *campo : {"lineEdit_Codigo", "lineEdit_CodConf"}) {
            auto *linha = dialogo->findChild<QLineEdit *>(QLatin1String(campo));
            linha->clear();
            QTest::keyClicks(linha, codigo);
        }
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
}

// O diálogo de código como veio: confere que já traz o código esperado e envia, sem digitar nada.
void enviaDialogoComoVeio(const QString &codigoEsperado)
{
    quandoAparecer<DialogFuncao>([codigoEsperado](DialogFuncao *dialogo) {
        // QTRY_COMPARE retries until the first field holds the expected code, since it may be
        // filled just after the dialog shows; once it is, the confirmation field is compared
        // directly.
        QTRY_COMPARE(dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_Codigo"))->text(), codigoEsperado);
        QCOMPARE(dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_CodConf"))->text(), codigoEsperado);
        clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    });
}

void escreve(const QString &caminho, const QByteArray &conteudo)
{
    // The file is closed when it goes out of scope, so the contents are on disk before a dialog
    // reads them.
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

// Escolhe o arquivo no diálogo de venda aberto e envia.
bool enviaPeloDialogo(JanelaNaCadeia &janela, const QString &arquivo)
{
    // The path is set before the open button is clicked, because the test screen answers the file
    // dialog with it.
    janela.tela.arquivoParaAbrir = arquivo;
    QDialog *dialogo = modalAberto();
    clicaEm(dialogo, QStringLiteral("pushButton_abrirArquivo"));
    // The spy is created before Enviar is clicked so the request that click emits is caught;
    // esperaFim then waits on it.
    QSignalSpy pedidos(janela.janela()->findChild<ViewFuncoes *>(), &ViewFuncoes::executa);
    clicaEm(dialogo, QStringLiteral("pushButton_Enviar"));
    return janela.esperaFim(pedidos);
}

// O valor da primeira linha da tabela com o nome dado.
QString valorNaLista(const JanelaNaCadeia &janela, const QString &nome)
{
    // Returns the first matching row; a missing name yields a text naming it, so a failing
    // comparison shows which row was absent rather than an empty string.
    for (int linha = 0; linha < janela.linhasDaLista(); ++linha) {
        const QStringList celulas = janela.linhaDaLista(linha);
        if (celulas.value(0) == nome)
            return celulas.value(1);
    }
    return QStringLiteral("(sem a linha %1)").arg(nome);
}

// Ativado e vinculado direto pela biblioteca, sem passar pela janela; o código fica na página de
// ativação, de onde as funções o tiram.
void ativaEVincula(JanelaNaCadeia &janela)
{
    const QByteArray codigoDeAtivacao = codigo().toUtf8();
    DriverSefaz &driver = CadeiaEmTeste::driver();
    // Session numbers 880001 and 880002 are passed to the library here; the result code is matched
    // with its surrounding pipes so it only matches as a whole field. The 35 is the São Paulo
    // state code.
    QVERIFY(QString::fromUtf8(driver.AtivarSAT(880001, 1, codigoDeAtivacao, cnpjContribuinte().toUtf8(), 35))
                .contains(QLatin1String("|04000|")));
    QVERIFY(QString::fromUtf8(driver.AssociarAssinatura(880002, codigoDeAtivacao,
                                                        (cnpjSoftwareHouse() + cnpjContribuinte()).toUtf8(),
                                                        assinaturaAC().toUtf8()))
                .contains(QLatin1String("|13000|")));
    digitaCodigoNaPagina(janela, codigo());
}

// Ativado e vinculado, o estado operacional pelo diálogo de código com o código certo: aceito, o
// código fica guardado. A lista fica fechada.
void consultaComOCodigoCerto(JanelaNaCadeia &janela)
{
    ativaEVincula(janela);
    janela.clica(QStringLiteral("toolButton_Funcao"));
    respondeDialogoDeCodigo(codigo());
    // No new box means success: the answer goes to the table, which is hidden afterwards so the
    // calling test starts with it closed.
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_EstadoOperacional")));
    QCOMPARE(janela.caixasNovas(), QStringList());
    janela.lista()->hide();
}

// Envia o que o diálogo de venda aberto já tem escolhido.
bool enviaSemEscolher(JanelaNaCadeia &janela)
{
    // Same request capture as enviaPeloDialogo, but without choosing a file first.
    QSignalSpy pedidos(janela.janela()->findChild<ViewFuncoes *>(), &ViewFuncoes::executa);
    clicaEm(modalAberto(), QStringLiteral("pushButton_Enviar"));
    return janela.esperaFim(pedidos);
}

QVariantMap estadoDoEmulador(const CadeiaEmTeste &cadeia, CadeiaEmTeste::Modo modo)
{
    QFile arquivo(cadeia.arquivoDeEstado(modo));
    // The open result is not checked; an unreadable file gives an empty map, and the caller's
    // comparisons then fail on empty values.
    arquivo.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(arquivo.readAll()).toVariant().toMap();
}

} // namespace

TesteJanelaNaCadeia::TesteJanelaNaCadeia(LogDeTeste &log)
    : m_log(log)
{
}

void TesteJanelaNaCadeia::primeiroDia_data()
{
    QTest::addColumn<CadeiaEmTeste::Modo>("modo");
    QTest::addColumn<int>("indiceDaUf");
    QTest::addColumn<QString>("uf");
    // Each row pairs the combo index that selects the state with the state code the emulator must
    // store, for example index 19 and "35" for São Paulo.
    QTest::newRow("SAT de São Paulo") << CadeiaEmTeste::Modo::Sat << 19 << "35";
    QTest::newRow("MF-e do Ceará") << CadeiaEmTeste::Modo::Mfe << 9 << "23";
}

void TesteJanelaNaCadeia::primeiroDia()
{
    QFETCH(CadeiaEmTeste::Modo, modo);
    QFETCH(int, indiceDaUf);
    QFETCH(QString, uf);

    // Cleared before the window exists so state saved by an earlier test does not prefill the
    // screens.
    limpaEstadoDaTela();
    CadeiaEmTeste cadeia;
    QVERIFY2(cadeia.inicia(modo), qPrintable(cadeia.diagnostico()));
    JanelaNaCadeia janela(m_log);

    // Primeira partida: São Paulo, e a página de rede só com o cabo, como em SP.
    QCOMPARE(janela.widget<QComboBox>(QStringLiteral("comboBox_estado"))->currentText(),
             QStringLiteral("35 - SP - SÃO PAULO"));
    QVERIFY(!janela.widget(QStringLiteral("pushButton_Wifi"))->isVisibleTo(janela.janela()));
    QVERIFY(janela.widget(QStringLiteral("pushButton_Cabo"))->isVisibleTo(janela.janela()));

    // Consulta do equipamento novo.
    janela.clica(QStringLiteral("toolButton_Funcao"));
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_ConsultaMFE")));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|08000 - SAT em operação"});

    // Ativação, com o código preenchido (o padrão da tela não vale num equipamento novo).
    janela.clica(QStringLiteral("toolButton_Ativacao"));
    // The code is typed because the screen's default code is not accepted by a new device.
    digitaCodigoNaPagina(janela, codigo());
    janela.digita(QStringLiteral("lineEdit_CNPJ"), cnpjContribuinte());
    janela.widget<QComboBox>(QStringLiteral("comboBox_estado"))->setCurrentIndex(indiceDaUf);
    QVERIFY(janela.consulta<ViewAtivacao>(QStringLiteral("pushButton_AtivarMFE")));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|04000 - Ativado corretamente"});

    // Vinculação e teste fim a fim do módulo vinculado.
    janela.clica(QStringLiteral("toolButton_Vinculacao"));
    janela.digita(QStringLiteral("lineEdit_CNPJ_Desenvolvedor"), cnpjSoftwareHouse());
    janela.digita(QStringLiteral("lineEdit_CNPJ_Estabelecimento"), cnpjContribuinte());
    janela.widget<QPlainTextEdit>(QStringLiteral("textEdit_Assinatura_AC"))->setPlainText(assinaturaAC());
    QVERIFY(janela.consulta<ViewVinculacao>(QStringLiteral("pushButton_Vincular")));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|13000 - Assinatura do AC registrada"});
    // The radio tells the end-to-end screen the module is bound before the test is sent.
    janela.widget<QRadioButton>(QStringLiteral("radioButton_VinculadoSim"))->setChecked(true);
    QVERIFY(janela.consulta<ViewFimAFim>(QStringLiteral("pushButton_TstFimAFim")));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|09000 - Emitido com sucesso"});
    // The state file shows what actually reached the device, so activation and binding data are
    // checked there rather than only on screen.
    QVariantMap equipamento = estadoDoEmulador(cadeia, modo);
    QCOMPARE(equipamento.value(QStringLiteral("ativacao")).toString(), QStringLiteral("ativado"));
    QCOMPARE(equipamento.value(QStringLiteral("cUF")).toString(), uf);
    QCOMPARE(equipamento.value(QStringLiteral("cnpjContribuinte")).toString(), cnpjContribuinte());
    QCOMPARE(equipamento.value(QStringLiteral("cnpjSoftwareHouse")).toString(), cnpjSoftwareHouse());
    QCOMPARE(equipamento.value(QStringLiteral("assinaturaAC")).toString(), assinaturaAC());

    // Estado operacional: o código pedido no diálogo, a resposta em tabela.
    janela.clica(QStringLiteral("toolButton_Funcao"));
    respondeDialogoDeCodigo(codigo());
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_EstadoOperacional")));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QVERIFY(janela.lista()->isVisible());
    QCOMPARE(janela.lista()->windowTitle(), QStringLiteral("ESTADO OPERACIONAL"));
    // Row -1 is the header; the expected "Número de Série " label keeps its trailing space.
    QCOMPARE(janela.linhaDaLista(-1), (QStringList{"Nome", "Valor"}));
    QCOMPARE(janela.linhaDaLista(1), (QStringList{"Código EEEEE", "10000"}));
    QCOMPARE(janela.linhaDaLista(5), (QStringList{"Número de Série ", numeroDeSerie()}));
    QCOMPARE(valorNaLista(janela, QStringLiteral("Estado de operação do SAT")), QStringLiteral("DESBLOQUEADO (0)"));
    clicaEm(janela.lista(), QStringLiteral("pushButton_Fechar"));

    // Venda de teste de um arquivo (sem consumidor identificado) e o cancelamento que o diálogo gera.
    VendaDeTeste vendaDeTeste;
    // An empty dest element replaces the default consumer, so this sale has no identified
    // consumer.
    vendaDeTeste.consumidor = QStringLiteral("<dest/>");
    const QString venda = janela.dir.filePath(QStringLiteral("venda.xml"));
    escreve(venda, vendaDeTeste.xml());
    janela.clica(QStringLiteral("pushButton_Vender"));
    QVERIFY(enviaPeloDialogo(janela, venda));
    QCOMPARE(janela.caixasNovas(),
             QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório " + janela.dir.filePath("resultCFe/resp_venda.xml")});
    // The emulator stores the key without the "CFe" prefix, so it is added back; the key must then
    // start with the row's state code, for example "CFe35…" for São Paulo.
    const QString chave = QStringLiteral("CFe") + estadoDoEmulador(cadeia, modo).value(QStringLiteral("ultimoCFe")).toString();
    QVERIFY2(chave.startsWith(QStringLiteral("CFe") + uf), qPrintable(chave));
    // The window writes the response twice, as AD plus the key and as resp_venda.xml, and both
    // copies must have identical contents.
    QCOMPARE(janela.arquivo(QStringLiteral("resultCFe/AD") + chave.mid(3) + QStringLiteral(".xml")),
             janela.arquivo(QStringLiteral("resultCFe/resp_venda.xml")));
    QVERIFY(janela.arquivo(QStringLiteral("resultCFe/resp_venda.xml")).contains(QStringLiteral("Id=\"") + chave));
    // Generating the cancellation writes para_cancelar/cancelar_venda.xml whose chCanc is the sale
    // key, which the next checks rely on.
    clicaEm(modalAberto(), QStringLiteral("pushButton_gerarXmlCancelamento"));
    const QString cancelamento = janela.dir.filePath(QStringLiteral("para_cancelar/cancelar_venda.xml"));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório " + cancelamento});
    QVERIFY(janela.arquivo(QStringLiteral("para_cancelar/cancelar_venda.xml")).contains("chCanc=\"" + chave + '"'));
    // The sale dialog is closed before the cancellation dialog is opened from the same page.
    clicaEm(modalAberto(), QStringLiteral("pushButton_Cancelar"));
    janela.clica(QStringLiteral("pushButton_CancelarVenda"));
    QVERIFY(enviaPeloDialogo(janela, cancelamento));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório "
                                               + janela.dir.filePath("resultCFe/resp_cancelar_venda.xml")});
    clicaEm(modalAberto(), QStringLiteral("pushButton_Cancelar"));
    const QVariantMap ultimaVenda = estadoDoEmulador(cadeia, modo).value(QStringLiteral("ultimaVenda")).toMap();
    QCOMPARE(QStringLiteral("CFe") + ultimaVenda.value(QStringLiteral("chave")).toString(), chave);
    QVERIFY(ultimaVenda.value(QStringLiteral("cancelada")).toBool());
    // After cancelling, the last CF-e is the cancellation itself, saved with the ADC prefix.
    const QString chaveDoCancelamento = QStringLiteral("CFe") + estadoDoEmulador(cadeia, modo).value(QStringLiteral("ultimoCFe")).toString();
    QVERIFY(janela.arquivo(QStringLiteral("resultCFe/ADC") + chaveDoCancelamento.mid(3) + QStringLiteral(".xml"))
                .contains(QStringLiteral("Id=\"") + chaveDoCancelamento));

    // Log extraído: tabela na tela e gravado em texto.
    respondeDialogoDeCodigo(codigo());
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_Log")));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QCOMPARE(janela.lista()->windowTitle(), QStringLiteral("LOG"));
    QCOMPARE(janela.linhaDaLista(-1), (QStringList{"Data/Hora", "Processo", "Tipo", "Detalhes"}));
    QStringList detalhes;
    for (int linha = 0; linha < janela.linhasDaLista(); ++linha)
        detalhes << janela.linhaDaLista(linha).value(3);
    QVERIFY2(detalhes.contains("CF-e emitido: " + chave), qPrintable(detalhes.join('\n')));
    janela.tela.arquivoParaSalvar = janela.dir.filePath(QStringLiteral("log.txt"));
    clicaEm(janela.lista(), QStringLiteral("pushButton_Salvar"));
    QCOMPARE(janela.caixasNovas(), QStringList{"no topo|Gravação|Dados gravados no arquivo " + janela.tela.arquivoParaSalvar + '.'});
    const QString logGravado = janela.arquivo(QStringLiteral("log.txt"));
    // The saved text starts with a header ending in a tab and has one newline per table row plus
    // one for the header, so 5 rows give 6 newlines.
    QVERIFY(logGravado.startsWith(QLatin1String("Data/Hora\tProcesso\tTipo\tDetalhes\t\n")));
    QCOMPARE(logGravado.count(QLatin1Char('\n')), 1 + janela.linhasDaLista());
    janela.lista()->hide();

    // Bloqueio e desbloqueio, com o código da página de ativação.
    janela.tela.respostaDaPergunta = ITelaDaInterface::RespostaSim;
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_BloquearMFE")));
    QCOMPARE(janela.caixasNovas().value(1), QStringLiteral("informação|Resultado|16000 - Equipamento SAT bloqueado com sucesso"));
    // The state file's operation state is compared as stored: 2 after blocking and 0 after
    // unblocking, matching the "DESBLOQUEADO (0)" seen earlier.
    QCOMPARE(estadoDoEmulador(cadeia, modo).value(QStringLiteral("estadoDeOperacao")).toInt(), 2);
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_DesbloquearMFE")));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|17000 - Equipamento SAT desbloqueado com sucesso"});
    QCOMPARE(estadoDoEmulador(cadeia, modo).value(QStringLiteral("estadoDeOperacao")).toInt(), 0);

    // Troca do código pelo código em vigor; o equipamento guarda outro resumo.
    const QString resumoAnterior = estadoDoEmulador(cadeia, modo).value(QStringLiteral("resumoDoCodigo")).toString();
    janela.clica(QStringLiteral("toolButton_TrocarCod"));
    janela.widget<QComboBox>(QStringLiteral("comboBox_tipoCodigo"))->setCurrentIndex(0);
    janela.digita(QStringLiteral("lineEdit_codigoAtual"), codigo());
    janela.digita(QStringLiteral("lineEdit_novoCodigo"), codigoNovo);
    janela.digita(QStringLiteral("lineEdit_confirmaNovoCodigo"), codigoNovo);
    QVERIFY(janela.consulta<ViewTrocaCod>(QStringLiteral("pushButton_Confirmar")));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Resultado|18000 - Código de ativação alterado com sucesso"});
    QVERIFY(estadoDoEmulador(cadeia, modo).value(QStringLiteral("resumoDoCodigo")).toString() != resumoAnterior);

    // Trocado o código, nada se digita de novo: a página de ativação, o ini e os diálogos já têm o novo.
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_codigo"))->text(), codigoNovo);
    QCOMPARE(CodigoGuardado::le(&janela.configuracao), codigoNovo);

    // Rede: cabo com IP fixo; o módulo conta como ativo desde a ativação aceita.
    janela.clica(QStringLiteral("toolButton_Rede"));
    // The module is marked active here because activation was accepted earlier in this test.
    QVERIFY(janela.widget<QRadioButton>(QStringLiteral("radioButton_ativado"))->isChecked());
    // Index 1 selects fixed IP, which the emulator later records as IPFIX.
    janela.widget<QComboBox>(QStringLiteral("comboBox_cabo_tipoLAN"))->setCurrentIndex(1);
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_IP"))->setText(QStringLiteral("10.1.2.3"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_Mascara"))->setText(QStringLiteral("255.255.255.0"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_Gateway"))->setText(QStringLiteral("10.1.2.1"));
    janela.widget<QLineEdit>(QStringLiteral("lineEdit_cabo_LAN_DNS1"))->setText(QStringLiteral("10.1.2.1"));
    QVERIFY(janela.consulta<ViewRede>(QStringLiteral("pushButton_configurarRede")));
    const QStringList caixasDaRede = janela.caixasNovas();
    QCOMPARE(caixasDaRede.size(), 2); // o resultado e o lembrete das portas do firewall
    QCOMPARE(caixasDaRede.value(0), QStringLiteral("informação|Resultado|12000 - Rede configurada com sucesso"));
    // The first entry of the stored networks is the cable configuration as XML.
    const QString cabo = estadoDoEmulador(cadeia, modo).value(QStringLiteral("redes")).toList().value(0).toString();
    QVERIFY2(cabo.contains(QStringLiteral("<tipoLan>IPFIX</tipoLan><lanIP>10.1.2.3</lanIP>")), qPrintable(cabo));

    // O estado operacional, com o diálogo como veio, mostra a rede nova.
    janela.clica(QStringLiteral("toolButton_Funcao"));
    enviaDialogoComoVeio(codigoNovo);
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_EstadoOperacional")));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QCOMPARE(valorNaLista(janela, QStringLiteral("Tipo de Lan")), QStringLiteral("IPFIX"));
    QCOMPARE(valorNaLista(janela, QStringLiteral("IP da Lan")), QStringLiteral("010.001.002.003"));
    // The last CF-e shown is the cancellation's, without its prefix.
    QCOMPARE(valorNaLista(janela, QStringLiteral("Último CF-e-SAT emitido")), chaveDoCancelamento.mid(3));
    // O MF-e manda também as redes em XML, que a tabela abre em linhas.
    if (modo == CadeiaEmTeste::Modo::Mfe) {
        QCOMPARE(valorNaLista(janela, QStringLiteral("UF")), QStringLiteral("CEARÁ (23)"));
        QCOMPARE(valorNaLista(janela, QStringLiteral("  Tipo da interface da Rede 1")), QStringLiteral("ETHE"));
        QCOMPARE(valorNaLista(janela, QStringLiteral("  Endereço IP da Rede 1")), QStringLiteral("10.1.2.3"));
        QCOMPARE(valorNaLista(janela, QStringLiteral("    Nome(SSID)")), QStringLiteral("LOJA"));
    } else {
        QCOMPARE(janela.linhasDaLista(), 28);
    }
    janela.lista()->hide();

    // O log, também com o diálogo como veio.
    enviaDialogoComoVeio(codigoNovo);
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_Log")));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QCOMPARE(janela.lista()->windowTitle(), QStringLiteral("LOG"));
    janela.lista()->hide();

    // Venda com CPF (leiaute 0.07), o cancelamento dela e uma segunda tentativa: o equipamento recusa
    // a segunda por já estar cancelada, o que mostra que o pedido levou de novo a chave da venda.
    const QString vendaComCpf = janela.dir.filePath(QStringLiteral("venda_cpf.xml"));
    // The default test sale identifies the consumer by CPF, which the stored sale must carry.
    escreve(vendaComCpf, VendaDeTeste().xml());
    janela.clica(QStringLiteral("pushButton_Vender"));
    QVERIFY(enviaPeloDialogo(janela, vendaComCpf));
    // Read only to drop this sale's boxes, so later comparisons see just what follows.
    janela.caixasNovas();
    const QString chaveComCpf = QStringLiteral("CFe") + estadoDoEmulador(cadeia, modo).value(QStringLiteral("ultimoCFe")).toString();
    QCOMPARE(estadoDoEmulador(cadeia, modo).value(QStringLiteral("ultimaVenda")).toMap().value(QStringLiteral("documentoDoConsumidor")).toString(),
             cpfDoConsumidor());
    clicaEm(modalAberto(), QStringLiteral("pushButton_gerarXmlCancelamento"));
    janela.caixasNovas();
    clicaEm(modalAberto(), QStringLiteral("pushButton_Cancelar"));
    // The generated cancellation is named after the sale file, so venda_cpf.xml gives
    // cancelar_venda_cpf.xml.
    const QString cancelamentoComCpf = janela.dir.filePath(QStringLiteral("para_cancelar/cancelar_venda_cpf.xml"));
    janela.clica(QStringLiteral("pushButton_CancelarVenda"));
    QVERIFY(enviaPeloDialogo(janela, cancelamentoComCpf));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório "
                                               + janela.dir.filePath("resultCFe/resp_cancelar_venda_cpf.xml")});
    QVERIFY(estadoDoEmulador(cadeia, modo).value(QStringLiteral("ultimaVenda")).toMap().value(QStringLiteral("cancelada")).toBool());
    // Sending the same file again must be refused as already cancelled, which only happens if the
    // request carried the sale key again.
    QVERIFY(enviaPeloDialogo(janela, cancelamentoComCpf));
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Operação não realizada|07007 - Erro de validação do conteúdo "
                                               "(rejeição 1218)\n1218: a venda já foi cancelada (campo infCFe/@chCanc)"});
    // The file on disk still names the sale with CPF, so the rejection came from the device and
    // not from a changed request.
    QVERIFY(janela.arquivo(QStringLiteral("para_cancelar/cancelar_venda_cpf.xml")).contains("chCanc=\"" + chaveComCpf + '"'));
    clicaEm(modalAberto(), QStringLiteral("pushButton_Cancelar"));
}

// Sem o serviço, a biblioteca responde vazio na hora: a janela avisa logo, com o que conferir, em vez
// de ficar cinza até o fim do prazo da biblioteca (10 s neste teste).
void TesteJanelaNaCadeia::semServicoAvisaNaHora()
{
    limpaEstadoDaTela();
    CadeiaEmTeste cadeia;
    QVERIFY2(cadeia.inicia(), qPrintable(cadeia.diagnostico()));
    JanelaNaCadeia janela(m_log);
    // The service is stopped after the window opens, so only the library call finds it gone.
    cadeia.paraServico();

    janela.clica(QStringLiteral("toolButton_Funcao"));
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_ConsultaMFE")));
    // The warning must come in under 2 seconds, well short of the library's 10-second timeout.
    QVERIFY2(relogio.elapsed() < 2000, qPrintable(QString::number(relogio.elapsed())));
    QCOMPARE(janela.caixasNovas(),
             QStringList{"aviso|Erro de operação|Tempo esgotado para resposta.\nO computador não falou com o "
                         "equipamento: veja se o cabo USB está ligado, se o equipamento está aceso e se o serviço "
                         "Zuraduvuduz está rodando."});
}

void TesteJanelaNaCadeia::redeConferidaAntesDeEnviar_data()
{
    QTest::addColumn<CadeiaEmTeste::Modo>("modo");
    QTest::addColumn<int>("indiceDaUf");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("erro");
    // A página começa com o SSID de fábrica; o Wi-Fi ativo não pode mandá-lo como se fosse digitado.
    QTest::newRow("Wi-Fi ativo com o SSID de fábrica")
        << CadeiaEmTeste::Modo::Mfe << 9 << "lineEdit_wifi_SSID" << "00" << "Informe o nome da rede (SSID)";
    QTest::newRow("IP fixo fora da faixa") << CadeiaEmTeste::Modo::Sat << 19 << "lineEdit_cabo_LAN_IP" << "192.168.1.300"
                                          << "Endereço inválido em IP do cabo: 192.168.1.300. Cada um dos quatro "
                                             "números vai de 0 a 255.";
}

// Recusado na janela, nada chega ao equipamento: nenhum pedido sai para o controlador.
void TesteJanelaNaCadeia::redeConferidaAntesDeEnviar()
{
    QFETCH(CadeiaEmTeste::Modo, modo);
    QFETCH(int, indiceDaUf);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, erro);

    limpaEstadoDaTela();
    CadeiaEmTeste cadeia;
    QVERIFY2(cadeia.inicia(modo), qPrintable(cadeia.diagnostico()));
    JanelaNaCadeia janela(m_log);
    janela.widget<QComboBox>(QStringLiteral("comboBox_estado"))->setCurrentIndex(indiceDaUf);
    janela.clica(QStringLiteral("toolButton_Rede"));
    // The MF-e enables Wi-Fi with priority index 1 and opens its section; the SAT picks fixed IP
    // so its IP field is checked.
    if (modo == CadeiaEmTeste::Modo::Mfe) {
        janela.widget<QCheckBox>(QStringLiteral("checkBox_wifiAtivo"))->setChecked(true);
        janela.widget<QComboBox>(QStringLiteral("comboBox_wifiPrioridade"))->setCurrentIndex(1);
        janela.clica(QStringLiteral("pushButton_Wifi"));
    } else {
        janela.widget<QComboBox>(QStringLiteral("comboBox_cabo_tipoLAN"))->setCurrentIndex(1);
    }
    // Both modes start with the factory SSID, which makes the Wi-Fi row test it as left untouched.
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_wifi_SSID"))->text(), QStringLiteral("00"));
    janela.widget<QLineEdit>(campo)->setText(valor);

    // No request on the spy and an enabled window mean the form was refused locally and never left
    // greyed waiting.
    QSignalSpy pedidos(janela.janela()->findChild<ViewRede *>(), &ViewRede::executa);
    janela.clica(QStringLiteral("pushButton_configurarRede"));
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Erro|" + erro});
    QCOMPARE(pedidos.size(), 0);
    QVERIFY(janela.janela()->isEnabled());
}

// O cancelamento abre pronto com o pedido gerado para a última venda; a segunda tentativa mostra a
// recusa em palavras, com a resposta anterior já fora da tela e sem extrato para ver.
void TesteJanelaNaCadeia::cancelamentoPeloDialogo()
{
    limpaEstadoDaTela();
    CadeiaEmTeste cadeia;
    QVERIFY2(cadeia.inicia(), qPrintable(cadeia.diagnostico()));
    JanelaNaCadeia janela(m_log);
    ativaEVincula(janela);

    const QString venda = janela.dir.filePath(QStringLiteral("venda.xml"));
    escreve(venda, VendaDeTeste().xml());
    janela.clica(QStringLiteral("toolButton_Funcao"));
    janela.clica(QStringLiteral("pushButton_Vender"));
    QVERIFY(enviaPeloDialogo(janela, venda));
    clicaEm(modalAberto(), QStringLiteral("pushButton_gerarXmlCancelamento"));
    clicaEm(modalAberto(), QStringLiteral("pushButton_Cancelar"));
    janela.caixasNovas();

    janela.clica(QStringLiteral("pushButton_CancelarVenda"));
    QDialog *dialogo = modalAberto();
    const QString cancelamento = janela.dir.filePath(QStringLiteral("para_cancelar/cancelar_venda.xml"));
    // The cancellation dialog opens with the path generated for the last sale already filled in.
    QCOMPARE(dialogo->findChild<QLineEdit *>(QStringLiteral("lineEdit_path"))->text(), cancelamento);
    auto *verExtrato = dialogo->findChild<QPushButton *>(QStringLiteral("pushButton_verExtrato"));
    auto *resposta = dialogo->findChild<QTextEdit *>(QStringLiteral("textEdit_resp"));
    // Desistir de escolher outro arquivo: o diálogo de arquivo abriu na pasta do pedido, e o pedido fica.
    janela.tela.arquivoParaAbrir.clear();
    clicaEm(dialogo, QStringLiteral("pushButton_abrirArquivo"));
    QCOMPARE(janela.tela.pastaDoArquivoParaAbrir, janela.dir.filePath(QStringLiteral("para_cancelar")));

    QVERIFY(enviaSemEscolher(janela));
    QCOMPARE(janela.caixasNovas(), QStringList{"informação|Mensagem ao usuário|Arquivo salvo no diretório "
                                               + janela.dir.filePath("resultCFe/resp_cancelar_venda.xml")});
    QVERIFY(resposta->toPlainText().contains(QLatin1String("|07000|")));
    // A successful cancellation enables the extract button, and the rejection below disables it
    // again.
    QVERIFY(verExtrato->isEnabled());

    QVERIFY(enviaSemEscolher(janela));
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Operação não realizada|07007 - Erro de validação do conteúdo "
                                               "(rejeição 1218)\n1218: a venda já foi cancelada (campo infCFe/@chCanc)"});
    // Fechada a caixa, a recusa e a explicação continuam no quadro.
    QVERIFY2(resposta->toPlainText().contains(QLatin1String("|07007|1218|")), qPrintable(resposta->toPlainText()));
    QVERIFY2(resposta->toPlainText().endsWith(QStringLiteral("(rejeição 1218)\n1218: a venda já foi cancelada (campo infCFe/@chCanc)")),
             qPrintable(resposta->toPlainText()));
    QVERIFY(!verExtrato->isEnabled());
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}

// O diálogo de código volta com o último código que o equipamento aceitou, nunca com um recusado.
void TesteJanelaNaCadeia::codigoRecusadoNaoVolta()
{
    limpaEstadoDaTela();
    CadeiaEmTeste cadeia;
    QVERIFY2(cadeia.inicia(), qPrintable(cadeia.diagnostico()));
    JanelaNaCadeia janela(m_log);
    consultaComOCodigoCerto(janela);
    // A failing QVERIFY inside the helper only leaves the helper, so the test stops here itself.
    if (QTest::currentTestFailed())
        return;

    // A wrong code is refused with 10001; the next dialog must still come with the code that was
    // accepted before.
    respondeDialogoDeCodigo(QStringLiteral("CodigoErrado1"));
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_EstadoOperacional")));
    QCOMPARE(janela.caixasNovas(), QStringList{"aviso|Operação não realizada|10001 - Código de ativação inválido"});

    enviaDialogoComoVeio(codigo());
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_Log")));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QCOMPARE(janela.lista()->windowTitle(), QStringLiteral("LOG"));
    janela.lista()->hide();
}

// O código trocado pelo zunda-cli chega à janela: a página de ativação e o diálogo de código de uma
// janela aberta depois trazem o novo, e o equipamento o aceita.
void TesteJanelaNaCadeia::codigoTrocadoPelaLinhaDeComando()
{
    limpaEstadoDaTela();
    CadeiaEmTeste cadeia;
    QVERIFY2(cadeia.inicia(), qPrintable(cadeia.diagnostico()));
    const QString novo = QStringLiteral("NovoSegredo22");
    {
        JanelaNaCadeia janela(m_log);
        consultaComOCodigoCerto(janela);
        if (QTest::currentTestFailed())
            return;

        ProcessoDoProjeto cli(QStringLiteral("zunda-cli"));
        // Both the current and the new code reach the command-line tool through its environment,
        // not its arguments.
        cli.defineAmbiente(QStringLiteral("ZUNDA_CODIGO"), codigo());
        cli.defineAmbiente(QStringLiteral("ZUNDA_NOVO_CODIGO"), novo);
        QVERIFY(cli.inicia({"trocar-codigo", "--dir", janela.dir.path()}));
        // The tool gets up to 60 seconds, and passes only with exit code 0 and its confirmation
        // text.
        QVERIFY(cli.processo().waitForFinished(60000));
        QVERIFY2(cli.processo().exitCode() == 0 && cli.saidaPadrao().contains(QStringLiteral("Código guardado atualizado.")),
                 qPrintable(cli.saidaPadrao() + cli.saidaDeErro()));
    }

    JanelaNaCadeia janela(m_log);
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_codigo"))->text(), novo);
    QCOMPARE(janela.widget<QLineEdit>(QStringLiteral("lineEdit_confCodigo"))->text(), novo);
    janela.clica(QStringLiteral("toolButton_Funcao"));
    enviaDialogoComoVeio(novo);
    QVERIFY(janela.consulta<ViewFuncoes>(QStringLiteral("pushButton_EstadoOperacional")));
    QCOMPARE(janela.caixasNovas(), QStringList());
    QCOMPARE(janela.lista()->windowTitle(), QStringLiteral("ESTADO OPERACIONAL"));
    janela.lista()->hide();
}

// Um usuário novo escolhe uma venda com o CNPJ do consumidor errado: o diálogo avisa antes do envio,
// o envio continua possível, e a recusa do equipamento vem explicada, com o campo.
void TesteJanelaNaCadeia::cnpjDoConsumidorAvisadoEExplicado()
{
    limpaEstadoDaTela();
    CadeiaEmTeste cadeia;
    QVERIFY2(cadeia.inicia(), qPrintable(cadeia.diagnostico()));
    JanelaNaCadeia janela(m_log);
    ativaEVincula(janela);

    VendaDeTeste comCnpjErrado;
    // The consumer CNPJ is set in the sale XML so the dialog can flag it before sending.
    comCnpjErrado.consumidor = QStringLiteral("<dest><CNPJ>11222333000182</CNPJ></dest>");
    const QString venda = janela.dir.filePath(QStringLiteral("venda.xml"));
    escreve(venda, comCnpjErrado.xml());
    janela.clica(QStringLiteral("toolButton_Funcao"));
    janela.clica(QStringLiteral("pushButton_Vender"));
    QDialog *dialogo = modalAberto();
    janela.tela.arquivoParaAbrir = venda;
    clicaEm(dialogo, QStringLiteral("pushButton_abrirArquivo"));
    auto *aviso = dialogo->findChild<QLabel *>(QStringLiteral("label_conferencia"));
    // The warning shows as soon as the file is chosen, naming the field and rejection 1235.
    QVERIFY(aviso && aviso->isVisible());
    QVERIFY2(aviso->text().contains(QStringLiteral("dest/CNPJ: CNPJ do consumidor"))
                 && aviso->text().contains(QStringLiteral("(rejeição 1235)")),
             qPrintable(aviso->text()));
    // The send button stays enabled, so the user can still send despite the warning.
    QVERIFY(dialogo->findChild<QPushButton *>(QStringLiteral("pushButton_Enviar"))->isEnabled());

    QVERIFY(enviaSemEscolher(janela));
    // The device refuses with 06010, and the box adds the explanation of rejection 1235 with its
    // field.
    QCOMPARE(janela.caixasNovas(),
             QStringList{"aviso|Operação não realizada|06010 - Rejeição: CNPJ do destinatário inválido (rejeição 1235)\n"
                         "1235: CNPJ do consumidor zerado, com dígito verificador errado ou igual ao do emitente "
                         "(campo dest/CNPJ)"});
    clicaEm(dialogo, QStringLiteral("pushButton_Cancelar"));
}
