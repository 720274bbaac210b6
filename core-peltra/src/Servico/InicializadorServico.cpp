/*
 * Builds the service's components once. It creates the router and the TCP server with its
 * TradutorDRS, then the serial port with its TradutorCSE and their timeouts, then the status
 * processor and the status TCP client. The two translators are registered crosswise in the router
 * and linked by signals that carry queue sizes, requests that will get no answer and closed
 * connections. Settings come from peltra.ini through registroDeComponentes, with non-positive
 * values replaced by defaults, while m_opcoes supplies ports from the command line.
 */
#include "InicializadorServico.h"

#include "ClienteTCP.h"
#include "ComunicacaoSerial.h"
#include "GerenciadorDeStatus.h"
#include "IConfiguracao.h"
#include "IdentificadorDoPc.h"
#include "Inicializador.h"
#include "LogDebug.h"
#include "Loga.h"
#include "PrazoDaFuncao.h"
#include "ProcessadorStatusAC.h"
#include "RegistroDeComponentes.h"
#include "RoteadorDeMensagens.h"
#include "ServidorTCP.h"
#include "TradutorCSE.h"
#include "TradutorDRS.h"

#include <utility>

namespace {

const QString versao = QStringLiteral("03.01.01.045");
constexpr int velocidadeDaSerial = 38400;
const QString hostDoReceptorDeStatus = QStringLiteral("127.0.0.1");
constexpr int esperaPorConexaoMs = 1000;

// Valor positivo do peltra.ini, ou o padrão quando falta ou não serve.
int parametroPositivo(const QString &secao, const QString &chave, int padrao)
{
    // For example, 0 or -5 in the ini yields padrao, and a missing key also falls back to padrao.
    const int valor = registroDeComponentes->obtemConfiguracao()->obtemParametroInt(secao, chave, padrao);
    return valor > 0 ? valor : padrao;
}

// Prazos em segundos no peltra.ini.
int prazoMs(const QString &secao, const QString &chave, int padraoMs)
{
    // The default goes from milliseconds to seconds and back. For example, 30000 ms becomes 30 s
    // and returns 30000, while an ini value of 10 gives 10000.
    return parametroPositivo(secao, chave, padraoMs / 1000) * 1000;
}

} // namespace

InicializadorServico &InicializadorServico::instancia()
{
    static InicializadorServico unico;
    return unico;
}

void InicializadorServico::inicializa()
{
    // This step and the version line run on every call, even a repeated one that the guard below
    // rejects.
    preparaIdentificadorDoPc();
    loga(2, QStringLiteral("main"), QStringLiteral("====== iniciando aplicação versão %1").arg(versao));
    // The guard keeps a second call, including one made during montaComponentes, from building the
    // components twice.
    if (m_inicializado || m_inicializando) {
        loga(2, QStringLiteral("Inicializador"), QStringLiteral("Tentando inicializar novamente"));
        return;
    }
    m_inicializando = true;
    montaComponentes();
    m_inicializado = true;
    m_inicializando = false;
    loga(2, QStringLiteral("main"), QStringLiteral("====== Fim da inicialização"));
    // The log moves to its own thread only after every component has been built.
    Inicializador::instancia().log()->moveParaThreadPropria();
}

void InicializadorServico::montaComponentes()
{
    // The router is registered first so that components built afterwards can find it through
    // registroDeComponentes.
    m_roteador = new RoteadorDeMensagens;
    registroDeComponentes->registraRoteador(m_roteador);

    const QString tcp = QStringLiteral("TCP");
    m_servidorTcp = new ServidorTCP(
        parametroPositivo(tcp, QStringLiteral("MaximoConexoes"), ServidorTCP::maximoDeConexoesPadrao));
    emit m_servidorTcp->signal_inicializa(m_opcoes.portaTcp);
    // TradutorDRS reads and writes the driver's connections through the server it is given as its
    // link.
    m_tradutorDrs = new TradutorDRS(m_servidorTcp);
    m_tradutorDrs->definePrazoDoPedido(
        prazoMs(tcp, QStringLiteral("SegundosPorPedido"), TradutorDRS::prazoDoPedidoPadraoMs));

    m_serial = new ComunicacaoSerial;
    m_serial->definePortaFixa(portaSerialFixa());
    m_serial->defineVelocidade(velocidadeDaSerial);
    m_tradutorCse = new TradutorCSE(m_serial);
    const QString serial = QStringLiteral("SERIAL");
    m_tradutorCse->definePrazoDeSilencio(
        prazoMs(serial, QStringLiteral("PrazoDeSilencio"), TradutorCSE::prazoDeSilencioPadraoMs));
    // Each function class gets its own ini key, and its default comes from
    // PrazoDaFuncao::padraoMs.
    const std::pair<PrazoDaFuncao::Classe, QString> classes[] = {{PrazoDaFuncao::Comum, QStringLiteral("PrazoComum")},
                                                                 {PrazoDaFuncao::ComASefaz, QStringLiteral("PrazoComASefaz")},
                                                                 {PrazoDaFuncao::Extracao, QStringLiteral("PrazoDaExtracao")}};
    for (const auto &[classe, chave] : classes)
        m_tradutorCse->definePrazoDaClasse(classe, prazoMs(serial, chave, PrazoDaFuncao::padraoMs(classe)));
    // Os dois lados vivem na thread principal e se avisam direto: a fila do equipamento diz quando
    // voltar a ler quem passou do limite e de quem é o pedido sem resposta; o lado do driver diz
    // quando quem pediu foi embora.
    QObject::connect(m_tradutorCse, &TradutorCSE::esperaDaConexao, m_tradutorDrs, &TradutorDRS::esperaNoEquipamento);
    QObject::connect(m_tradutorCse, &TradutorCSE::pedidoSemResposta, m_tradutorDrs, &TradutorDRS::pedidoSemResposta);
    QObject::connect(m_tradutorDrs, &TradutorDRS::conexaoAcabou, m_tradutorCse, &TradutorCSE::conexaoEncerrada);

    m_processadorStatus = new ProcessadorStatusAC;

    // Each translator is registered as the processor for the other's name. The EnviarStatusAC
    // function under TradutorDRS's name goes to the status processor instead.
    m_roteador->cadastraProcessador(m_tradutorCse->nome(), QString(), m_tradutorDrs);
    m_roteador->cadastraProcessador(m_tradutorDrs->nome(), QString(), m_tradutorCse);
    m_roteador->cadastraProcessador(m_tradutorDrs->nome(), QStringLiteral("EnviarStatusAC"), m_processadorStatus);

    m_clienteTcp = new ClienteTCP;
    // The status receiver is on this machine, at the port from the options, with
    // esperaPorConexaoMs as its wait.
    m_clienteTcp->configuraDestino(hostDoReceptorDeStatus, m_opcoes.portaStatus, esperaPorConexaoMs);
    m_gerenciadorStatus = new GerenciadorDeStatus(m_clienteTcp);
}

// A linha de comando vale mais que o peltra.ini; sem nenhum dos dois, procura o equipamento.
QString InicializadorServico::portaSerialFixa() const
{
    if (!m_opcoes.portaSerial.isEmpty())
        return m_opcoes.portaSerial;
    return registroDeComponentes->obtemConfiguracao()->obtemParametroString(QStringLiteral("SERIAL"),
                                                                           QStringLiteral("Porta"), QString());
}
