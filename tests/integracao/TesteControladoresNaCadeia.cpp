/*
 * Sends the requests the screens build through the screen controllers to the same chain of
 * library, service and emulator, and checks what each controller hands back. Each controller's
 * consulta returns a Desfecho with the steps taken, the result and named values; confereDesfecho
 * compares these with the four columns every _data function declares. The constructor points the
 * configuration profile at m_dir, and initTestCase makes that directory current so files the
 * functions write can be read back. Rows and slots build on each other in order: activation first,
 * then code swaps that leave codigoPelaEmergencia in force, then a sale key reused by cancellation
 * and log, and finally a scan of every log entry.
 */
#include "TesteControladoresNaCadeia.h"

#include "CodigoGuardado.h"
#include "DadosDeTeste.h"
#include "LeituraDaResposta.h"
#include "LogDeTeste.h"
#include "PedidosDasTelas.h"
#include "VendaDeTeste.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

using namespace DadosDeTeste;

namespace {

// trocaCod_data swaps to these codes in turn. Later rows and slots carry codigoPelaEmergencia.
const QString codigoNovo = QStringLiteral("NovoCodigo22");
const QString codigoPelaEmergencia = QStringLiteral("PelaEmergencia33");
// CNPJs formatted as typed on the screens. vinculacao_data expects cnpjDeOutroContribuinte to be
// refused with 13007.
const QString cnpjDoContribuinte = QStringLiteral("61.099.008/0001-41");
const QString cnpjDeOutroContribuinte = QStringLiteral("11.222.333/0001-81");
const QString cnpjDaSoftwareHouse = QStringLiteral("16.716.114/0001-72");
// These values mix XML-special characters and the pipe, so the network requests show whether they
// survive the trip to the equipment. segredosNaoVaoAoLog also searches the log for the passwords.
const QString senhaDoProxy = QStringLiteral("Pr<x&1");
const QString senhaDoWifi = QStringLiteral("W<f&i\"2");
const QString senhaDoModem = QStringLiteral("M0d&m");
const QString ssidDaLoja = QStringLiteral("Café & <Cia> \"1\" | 2");

// O modelo do teste fim a fim, como o da tela: zeros onde o controlador escreve os CNPJs e a assinatura.
QString modeloFimAFim()
{
    // The three zero strings fill the fields the controller overwrites. In the row without a
    // signature, these zeros must come back unchanged in the emitted CF-e.
    VendaDeTeste venda;
    venda.cnpjSoftwareHouse = QString(14, QLatin1Char('0'));
    venda.assinaturaAC = QString(344, QLatin1Char('0'));
    venda.cnpjEmitente = QString(14, QLatin1Char('0'));
    return QString::fromUtf8(venda.xml());
}

IC_param pedidoDeAtivacao(const QString &estado)
{
    // The state is passed as the screen's label text, for example "35 - SP - SÃO PAULO".
    return PedidosDasTelas::ativacao(codigo(), cnpjDoContribuinte, estado);
}

IC_param pedidoDeVinculacao(const QString &cnpj)
{
    return PedidosDasTelas::vinculacao(codigo(), cnpj, cnpjDaSoftwareHouse, assinaturaAC());
}

IC_param pedidoFimAFim(const QString &assinatura)
{
    return PedidosDasTelas::fimAFim(codigo(), modeloFimAFim(), cnpjDoContribuinte, cnpjDaSoftwareHouse, assinatura);
}

IC_param pedidoDeEstado(int uf, const QString &codigo)
{
    // Goes through the functions controller as EstadoOperacional with the code and the "estado" UF
    // number. It serves as a funcoes_data row and also reads the network back in rede and
    // redeDoMfePorPrioridade.
    return PedidosDasTelas::funcao(QStringLiteral("EstadoOperacional"), PedidosDasTelas::comCodigo(codigo, {{"estado", uf}}));
}

// O que a tela de rede manda, com o cabo ativo em IP fixo e proxy; Wi-Fi e modem desligados.
IC_param pedidoDeRede(const IC_param &mudancas)
{
    // Starts from the network screen's default request with the emergency code and sets the wired
    // interface to fixed IP with a proxy. The row's changes are applied last, so any key can be
    // overridden. For example, {"cabo_LAN_IP", "..."} replaces the address and expects 12002.
    const IC_param caboFixo = PedidosDasTelas::alterado(
        PedidosDasTelas::rede(codigoPelaEmergencia),
        {{"estado", 35}, {"cabo_tipoLAN", "IPFIX"}, {"cabo_LAN_IP", "10.1.2.3"}, {"cabo_LAN_Gateway", "10.1.2.1"},
         {"cabo_Proxy_Tipo", 1}, {"cabo_Proxy_IP", "10.1.2.9"}, {"cabo_Proxy_Usuario", "loja"},
         {"cabo_Proxy_Senha", senhaDoProxy}});
    return PedidosDasTelas::alterado(caboFixo, mudancas);
}

void colunasDoDesfecho()
{
    // Every _data function must call this first, because confereDesfecho fetches these four
    // columns by name.
    QTest::addColumn<IC_param>("pedido");
    QTest::addColumn<QVector<int>>("passos");
    QTest::addColumn<QString>("codigoDeRetorno");
    QTest::addColumn<QString>("mensagem");
}

QStringList camposDe(const ViewDeTeste::Desfecho &desfecho)
{
    // Splits the raw answer the controller stores under valoresRetornados into fields.
    return LeituraDaResposta::campos(desfecho.valor(QStringLiteral("valoresRetornados")));
}

} // namespace

TesteControladoresNaCadeia::TesteControladoresNaCadeia(LogDeTeste &log)
    : m_log(log)
    , m_configuracao(PerfilDeExecucao::zunda(m_dir.path()))
{
}

void TesteControladoresNaCadeia::initTestCase()
{
    m_log.registro().registraConfiguracao(&m_configuracao);
    // Os arquivos das funções ("LogSat.log", "arquivoEstado.txt"...) vão para o diretório atual.
    m_diretorioAnterior = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    m_cadeia = std::make_unique<CadeiaEmTeste>();
    QVERIFY2(m_cadeia->inicia(), qPrintable(m_cadeia->diagnostico()));
}

void TesteControladoresNaCadeia::cleanupTestCase()
{
    m_cadeia.reset();
    QDir::setCurrent(m_diretorioAnterior);
}

QString TesteControladoresNaCadeia::arquivo(const QString &nome) const
{
    QFile arquivo(m_dir.filePath(nome));
    // A file that cannot be opened reads as "(ausente)" instead of an empty string, so it never
    // matches an empty expected value by accident.
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QStringLiteral("(ausente)");
}

QString TesteControladoresNaCadeia::ini(const QString &secao, const QString &chave) const
{
    // A new QSettings on each call reads the file as it is now, including what the controllers
    // wrote since the last read.
    return QSettings(m_configuracao.caminho(), QSettings::IniFormat).value(secao + '/' + chave).toString();
}

// Qualquer resposta do equipamento termina em "sucesso"; o que ele disse está nos campos.
void TesteControladoresNaCadeia::confereDesfecho(const ViewDeTeste::Desfecho &desfecho)
{
    // QFETCH works here only because this helper is always called from inside a data-driven test
    // function, during its current row.
    QFETCH(QVector<int>, passos);
    QFETCH(QString, codigoDeRetorno);
    QFETCH(QString, mensagem);
    const QString resposta = desfecho.valor(QStringLiteral("valoresRetornados"));
    QVERIFY2(desfecho.terminou, "o controlador não terminou o pedido");
    QCOMPARE(desfecho.passos, passos);
    QCOMPARE(desfecho.resultado(), QString("sucesso"));
    // value(1) is used instead of at(1), so an answer with fewer fields fails the comparison
    // instead of going out of range.
    QVERIFY2(camposDe(desfecho).value(1) == codigoDeRetorno, qPrintable(resposta.left(300)));
    QCOMPARE(desfecho.valor(QStringLiteral("msgRetornoSAT")), mensagem);
}

void TesteControladoresNaCadeia::ativacao_data()
{
    colunasDoDesfecho();
    // Both rows send the same request. The first activates the fresh emulator and the second finds
    // it already activated, so row order decides which one expects 04000 and which 04003.
    const QVector<int> passos{1, 2, 5};
    QTest::newRow("SAT novo") << pedidoDeAtivacao("35 - SP - SÃO PAULO") << passos << "04000" << "Ativado corretamente";
    QTest::newRow("SAT já ativado") << pedidoDeAtivacao("35 - SP - SÃO PAULO") << passos << "04003" << "SAT já ativado";
}

void TesteControladoresNaCadeia::ativacao()
{
    QFETCH(IC_param, pedido);
    confereDesfecho(m_ativacao.consulta(pedido));
    // After either row, the code stored through CodigoGuardado must be the one the request
    // carried.
    QCOMPARE(CodigoGuardado::le(&m_configuracao), codigo());
}

void TesteControladoresNaCadeia::vinculacao_data()
{
    colunasDoDesfecho();
    // The refused CNPJ runs first. VINCULACAO/CNPJ in the INI is checked after both rows and must
    // hold the software house CNPJ each time.
    QTest::newRow("outro contribuinte") << pedidoDeVinculacao(cnpjDeOutroContribuinte) << QVector<int>{1, 5} << "13007"
                                        << "CNPJ do contribuinte difere";
    QTest::newRow("contribuinte ativado") << pedidoDeVinculacao(cnpjDoContribuinte) << QVector<int>{1, 5} << "13000"
                                          << "Assinatura do AC registrada";
}

void TesteControladoresNaCadeia::vinculacao()
{
    QFETCH(IC_param, pedido);
    confereDesfecho(m_vinculacao.consulta(pedido));
    QCOMPARE(ini("VINCULACAO", "CNPJ"), cnpjDaSoftwareHouse);
}

void TesteControladoresNaCadeia::fimAFim_data()
{
    colunasDoDesfecho();
    QTest::addColumn<QString>("cnpjDaIdentificacao");
    QTest::addColumn<QString>("assinatura");
    QTest::addColumn<QString>("cnpjDoEmitente");
    const QVector<int> passos{1, 5};
    // Sem assinatura o modelo vai como veio, com os zeros.
    QTest::newRow("módulo não vinculado") << pedidoFimAFim(QString()) << passos << "09000" << "Emitido com sucesso"
                                          << QString(14, '0') << QString(344, '0') << QString(14, '0');
    // With a signature, the emitted CF-e must carry the software house CNPJ, the signature and the
    // taxpayer CNPJ in place of the zeros.
    QTest::newRow("módulo vinculado") << pedidoFimAFim(assinaturaAC()) << passos << "09000" << "Emitido com sucesso"
                                      << cnpjSoftwareHouse() << assinaturaAC() << cnpjContribuinte();
}

void TesteControladoresNaCadeia::fimAFim()
{
    QFETCH(IC_param, pedido);
    QFETCH(QString, cnpjDaIdentificacao);
    QFETCH(QString, assinatura);
    QFETCH(QString, cnpjDoEmitente);
    const ViewDeTeste::Desfecho desfecho = m_fimAFim.consulta(pedido);
    confereDesfecho(desfecho);
    // Stops after a failed outcome, so no CF-e is read from an answer that may not hold one.
    if (QTest::currentTestFailed())
        return;
    // Field 5 holds the emitted CF-e in base64. The three paths read the identification CNPJ, the
    // signAC signature and the issuer CNPJ.
    const QByteArray emitido = LeituraDaResposta::deBase64(camposDe(desfecho).value(5));
    QCOMPARE(LeituraDaResposta::textoDoElemento(emitido, "infCFe/ide/CNPJ"), cnpjDaIdentificacao);
    QCOMPARE(LeituraDaResposta::textoDoElemento(emitido, "infCFe/ide/signAC"), assinatura);
    QCOMPARE(LeituraDaResposta::textoDoElemento(emitido, "infCFe/emit/CNPJ"), cnpjDoEmitente);
}

void TesteControladoresNaCadeia::trocaCod_data()
{
    colunasDoDesfecho();
    const QString pelaAtivacao = QStringLiteral("1 - Codigo Ativação");
    const QString pelaEmergencia = QStringLiteral("2 - Codigo Ativação de Emergência");
    const QVector<int> passos{1, 2, 5};
    // Rows run in order. The first swaps codigo() for codigoNovo. The second still sends codigo(),
    // so it is refused with 18001. The third swaps through the emergency code to
    // codigoPelaEmergencia, which every later request uses.
    QTest::newRow("pelo código em vigor") << PedidosDasTelas::trocaDeCodigo(pelaAtivacao, codigo(), codigoNovo) << passos << "18000"
                                          << "Código de ativação alterado com sucesso";
    QTest::newRow("código anterior recusado") << PedidosDasTelas::trocaDeCodigo(pelaAtivacao, codigo(), codigoPelaEmergencia) << passos
                                              << "18001" << "Código de ativação inválido";
    QTest::newRow("pelo código de emergência")
        << PedidosDasTelas::trocaDeCodigo(pelaEmergencia, CadeiaEmTeste::codigoDeEmergencia(), codigoPelaEmergencia) << passos << "18000"
        << "Código de ativação alterado com sucesso";
}

void TesteControladoresNaCadeia::trocaCod()
{
    QFETCH(IC_param, pedido);
    confereDesfecho(m_trocaCod.consulta(pedido));
}

// Os pedidos levam só as chaves que a tela de funções manda; cada chave comum que falta é um passo -5.
void TesteControladoresNaCadeia::funcoes_data()
{
    colunasDoDesfecho();
    // The rows form one sequence: the sale stores its key, the cancellation uses it, and the log
    // must show it. Then come blocking, a sale refused with 06006, unblocking and the update.
    const IC_param codigo = PedidosDasTelas::comCodigo(codigoPelaEmergencia);
    const IC_param venda = PedidosDasTelas::comCodigo(codigoPelaEmergencia, {{"conteudoXml", QString::fromUtf8(VendaDeTeste().xml())}});
    // These rows leave out two common keys, so two -5 steps appear. The estado row sends "estado"
    // and has only one.
    const QVector<int> semDecodificacaoNemEstado{1, -5, -5, 2, 5};
    QTest::newRow("consulta") << PedidosDasTelas::funcao("ConsultaMFE") << semDecodificacaoNemEstado << "08000" << "SAT em operação";
    QTest::newRow("estado operacional") << pedidoDeEstado(35, codigoPelaEmergencia) << QVector<int>{1, -5, 2, 5}
                                        << "10000" << "Resposta com Sucesso";
    QTest::newRow("venda") << PedidosDasTelas::funcao("EnviarDadosVenda", venda) << semDecodificacaoNemEstado << "06000"
                           << "Emitido com sucesso + conteúdo notas.";
    // A chave e o documento do cancelamento vêm da venda anterior (a caixa de venda os monta).
    QTest::newRow("cancelamento da venda") << PedidosDasTelas::funcao("CancelarUltimaVenda", codigo) << semDecodificacaoNemEstado
                                           << "07000" << "Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado.";
    QTest::newRow("log") << PedidosDasTelas::funcao("Log", PedidosDasTelas::comCodigo(codigoPelaEmergencia, {{"decodBase64", "nao"}}))
                         << QVector<int>{1, -5, 2, 3, 4, 5} << "15000" << "Transferência completa";
    QTest::newRow("bloqueio") << PedidosDasTelas::funcao("BloquearMFE", codigo) << semDecodificacaoNemEstado << "16000"
                              << "Equipamento SAT bloqueado com sucesso";
    QTest::newRow("venda bloqueada") << PedidosDasTelas::funcao("EnviarDadosVenda", venda) << semDecodificacaoNemEstado << "06006"
                                     << "SAT bloqueado pelo contribuinte";
    QTest::newRow("desbloqueio") << PedidosDasTelas::funcao("DesbloquearMFE", codigo) << semDecodificacaoNemEstado << "17000"
                                 << "Equipamento SAT desbloqueado com sucesso";
    QTest::newRow("atualização") << PedidosDasTelas::funcao("Atualizar", codigo) << semDecodificacaoNemEstado << "14000"
                                 << "Software atualizado com sucesso";
}

void TesteControladoresNaCadeia::funcoes()
{
    QFETCH(IC_param, pedido);
    const QString nome = pedido.value(QStringLiteral("funcao")).toString();
    // The cancellation needs the key of the sale made by an earlier row. The key and the
    // cancellation XML are added here because funcoes_data runs before any sale exists.
    if (nome == QLatin1String("CancelarUltimaVenda")) {
        pedido.insert(QStringLiteral("chaveCFe"), m_chaveDaVenda);
        pedido.insert(QStringLiteral("conteudoXml"), QString::fromUtf8(CancelamentoDeTeste(m_chaveDaVenda).xml()));
    }
    const ViewDeTeste::Desfecho desfecho = m_funcoes.consulta(pedido);
    confereDesfecho(desfecho);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(desfecho.valor(QStringLiteral("funcao")), nome);
    // Only an accepted sale (06000) stores its key, so the refused sale in the "venda bloqueada"
    // row does not overwrite it.
    if (nome == QLatin1String("EnviarDadosVenda") && camposDe(desfecho).value(1) == QLatin1String("06000"))
        m_chaveDaVenda = camposDe(desfecho).value(8);
    if (nome == QLatin1String("EstadoOperacional"))
        confereEstadoOperacional(desfecho);
    if (nome == QLatin1String("Log"))
        confereLogExtraido(desfecho);
}

// O resumo e a tabela saem da resposta de 28 campos, que fica também em "arquivoEstado.txt".
void TesteControladoresNaCadeia::confereEstadoOperacional(const ViewDeTeste::Desfecho &desfecho)
{
    const QString resumo = desfecho.valor(QStringLiteral("nomeParseRetorno"));
    QVERIFY2(resumo.contains("NSERIE: " + CadeiaEmTeste::numeroDeSerie()), qPrintable(resumo));
    QVERIFY2(resumo.endsWith(QLatin1String("ESTADO_OPERACAO: DESBLOQUEADO")), qPrintable(resumo));
    const QStringList linhas = desfecho.valor(QStringLiteral("tabela")).split(QStringLiteral("$$"), Qt::SkipEmptyParts);
    // Example: the table, split on "$$" with empty parts dropped, has a header line plus one line
    // per answer field, so 28 fields give 29 lines.
    QCOMPARE(linhas.size(), 1 + 28);
    QVERIFY2(linhas.last().contains(QLatin1String("DESBLOQUEADO")), qPrintable(linhas.last()));
    // arquivoEstado.txt must hold exactly the raw answer the controller returned.
    QCOMPARE(arquivo(QStringLiteral("arquivoEstado.txt")), desfecho.valor(QStringLiteral("valoresRetornados")));
}

// O log vai em base64 para "LogSat.log" e, decodificado, para a tabela e "arquivoLog.txt".
void TesteControladoresNaCadeia::confereLogExtraido(const ViewDeTeste::Desfecho &desfecho)
{
    const QString base64 = camposDe(desfecho).value(5);
    QCOMPARE(arquivo(QStringLiteral("LogSat.log")), base64);
    const QString log = QString::fromUtf8(LeituraDaResposta::deBase64(base64));
    QCOMPARE(arquivo(QStringLiteral("arquivoLog.txt")), log);
    const QString tabela = desfecho.valor(QStringLiteral("tabela"));
    QVERIFY2(tabela.contains("CF-e emitido: " + m_chaveDaVenda), qPrintable(tabela.right(500)));
    // Example: a decoded log of three non-empty lines gives four "$$" in the table; empty lines
    // are not counted. The key check above needs the "venda" row to have run first.
    QCOMPARE(tabela.count(QStringLiteral("$$")), 1 + log.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

void TesteControladoresNaCadeia::rede_data()
{
    colunasDoDesfecho();
    // A mensagem da resposta de rede é o campo 3, como nas outras sem CCCC.
    QTest::newRow("cabo com IP fixo e proxy") << pedidoDeRede({}) << QVector<int>{1, 5} << "12000"
                                              << "Rede configurada com sucesso";
    QTest::newRow("IP fixo sem endereço") << pedidoDeRede({{"cabo_LAN_IP", "..."}}) << QVector<int>{1, 5} << "12002"
                                          << "Dados fora do padrão a ser informado";
}

void TesteControladoresNaCadeia::rede()
{
    QFETCH(IC_param, pedido);
    confereDesfecho(m_rede.consulta(pedido));
    if (QTest::currentTestFailed())
        return;

    // O status mostra a rede em vigor: a recusada não mudou nada.
    const ViewDeTeste::Desfecho estado = m_funcoes.consulta(pedidoDeEstado(35, codigoPelaEmergencia));
    const QStringList campos = camposDe(estado);
    QCOMPARE(campos.value(6), QString("IPFIX"));
    QCOMPARE(campos.value(7), QString("010.001.002.003"));
}

// Um MF-e novo na mesma porta, configurado antes da ativação e ativado no Ceará: os documentos
// seguem a prioridade de cada interface, e os valores com caracteres do XML chegam ao
// equipamento e voltam no status.
void TesteControladoresNaCadeia::redeDoMfePorPrioridade()
{
    // The restart brings a new, not yet activated MF-e onto the same port.
    QVERIFY2(m_cadeia->reiniciaEmulador(CadeiaEmTeste::Modo::Mfe), qPrintable(m_cadeia->diagnostico()));
    QVERIFY(m_cadeia->esperaAtender());
    // Antes da ativação, "Módulo Ativado? Não": vai o código de fábrica que o ini dá.
    m_configuracao.atualizaParametroString("CADASTRO", "CodigoPadrao", "00000000");
    const ViewDeTeste::Desfecho naoAtivado =
        m_rede.consulta(pedidoDeRede({{"MFE_desativado", "sim"}, {"codigo", ""}, {"confCod", ""}, {"estado", 23}}));
    QVERIFY2(camposDe(naoAtivado).value(1) == "12000", qPrintable(naoAtivado.valor("valoresRetornados")));

    // Activation comes after the first network configuration and uses codigo(), which later
    // requests carry as both code and confirmation.
    const ViewDeTeste::Desfecho ativado = m_ativacao.consulta(pedidoDeAtivacao("23 - CE - CEARÁ"));
    QCOMPARE(camposDe(ativado).value(1), QString("04000"));

    // Wi-Fi first and cable second, with GPRS 1 also active. The SSID and passwords contain
    // XML-special characters and the pipe.
    const IC_param pedido = pedidoDeRede({{"codigo", codigo()}, {"confCod", codigo()}, {"estado", 23}, {"wifiAtivo", "sim"},
                                  {"gprs1Ativo", "sim"}, {"wifiPrioridade", "Primeira"}, {"caboPrioridade", "Segunda"},
                                  {"wifi_SSID", ssidDaLoja}, {"wifi_CodigoAcesso", senhaDoWifi},
                                  {"wifi_TipoSeguranca", "WPA2-PERSONAL"}, {"gprs1_telefone", "*99#"},
                                  {"gprs1_usuario", "loja"}, {"gprs1_senha", senhaDoModem}, {"gprs1_APN", "apn.teste"}});
    const ViewDeTeste::Desfecho configurado = m_rede.consulta(pedido);
    QCOMPARE(configurado.passos, (QVector<int>{1, 5}));
    QVERIFY2(camposDe(configurado).value(1) == "12000", qPrintable(configurado.valor("valoresRetornados")));

    const ViewDeTeste::Desfecho estado = m_funcoes.consulta(pedidoDeEstado(23, codigo()));
    const QStringList campos = camposDe(estado);
    // The MF-e status answer has 58 fields. Fields 33, 34 and 35 hold the interface documents in
    // priority order: Wi-Fi, cable, then GPRS 1.
    QCOMPARE(campos.size(), 58);
    const QString wifi = campos.at(33);
    QCOMPARE(LeituraDaResposta::textoDoElemento(wifi.toUtf8(), "tipoInter"), QString("WIFI"));
    // The SSID must come back exactly as ssidDaLoja, quotes and pipe included, once the XML reader
    // decodes it.
    QCOMPARE(LeituraDaResposta::textoDoElemento(wifi.toUtf8(), "SSID"), ssidDaLoja);
    QCOMPARE(LeituraDaResposta::textoDoElemento(campos.at(34).toUtf8(), "lanIP"), QString("10.1.2.3"));
    QCOMPARE(LeituraDaResposta::textoDoElemento(campos.at(35).toUtf8(), "tipoInter"), QString("GPR1"));
    // The controller's table names the UF with its number, showing that the activation in Ceará
    // was kept.
    QVERIFY(estado.valor(QStringLiteral("tabela")).contains(QStringLiteral("CEARÁ (23)")));
}

// Códigos de ativação e senhas passaram por todos os controladores: nenhum aparece no log.
void TesteControladoresNaCadeia::segredosNaoVaoAoLog()
{
    // The list covers every code and password sent in this class. The check must run last so every
    // controller has already logged.
    const QStringList segredos{codigo(), codigoNovo, codigoPelaEmergencia, CadeiaEmTeste::codigoDeEmergencia(),
                               senhaDoProxy, senhaDoWifi, senhaDoModem};
    const auto entradas = m_log.entradas();
    // A non-empty log keeps the loop from passing just because nothing was captured.
    QVERIFY(!entradas.isEmpty());
    for (const LogDeTeste::Entrada &entrada : entradas)
        for (const QString &segredo : segredos)
            QVERIFY2(!entrada.mensagem.contains(segredo), qPrintable(entrada.contexto + ": " + entrada.mensagem));
}
