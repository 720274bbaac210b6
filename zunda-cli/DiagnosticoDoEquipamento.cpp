/*
 * Runs an ordered checklist for the device: the driver library, the bridge service, the USB device
 * and its serial node, ModemManager and a live ConsultarSAT round trip. Each check returns a
 * Verificacao with a name, a situation, a detail and, on failure, advice; executa numbers them
 * into text lines and a JSON array, and any failure turns the exit into Recusado. equipamentoUsb
 * stores the serial port name in m_tty, which modemManager reads, so the USB check has to run
 * first.
 */
#include "DiagnosticoDoEquipamento.h"

#include "ComandosDeConsulta.h"
#include "ConfiguracaoDaPonte.h"
#include "ContextoSefaz.h"
#include "DispositivosDoSistema.h"
#include "EstadoDoServico.h"
#include "ExecucaoDoSubcomando.h"
#include "ResultadoDoComando.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpSocket>

namespace {

// The USB identifier pair that equipamentoUsb looks up, the same pair named in its label.
constexpr quint16 fabricante = 0x0525;
constexpr quint16 produto = 0xA4A6;
// The group through which the service is expected to open the serial node.
const QString grupoDoServico = QStringLiteral("dialout");
constexpr int esperaDaConexaoMs = 2000;

// Formats permission bits in octal padded to four digits: 0660 (432 decimal) gives "0660".
QString modo(uint bits)
{
    return QString::number(bits, 8).rightJustified(4, QLatin1Char('0'));
}

// Any situation other than Ok or Falha is shown as not applicable.
QString nomeDaSituacao(DiagnosticoDoEquipamento::Situacao situacao)
{
    switch (situacao) {
    case DiagnosticoDoEquipamento::Ok: return QStringLiteral("OK");
    case DiagnosticoDoEquipamento::Falha: return QStringLiteral("FALHA");
    default: return QStringLiteral("NÃO SE APLICA");
    }
}

QString comandoDoUdev()
{
    return QStringLiteral("sudo udevadm control --reload-rules && sudo udevadm trigger");
}

} // namespace

DiagnosticoDoEquipamento::DiagnosticoDoEquipamento(const DispositivosDoSistema &dispositivos)
    : m_dispositivos(dispositivos)
{
}

ResultadoDoComando DiagnosticoDoEquipamento::executa(ExecucaoDoSubcomando &execucao)
{
    // When set, ZUNDA_RAIZ_DO_SISTEMA must name an existing directory; otherwise no check runs and
    // the command ends as a no-response result.
    const QString raiz = qEnvironmentVariable("ZUNDA_RAIZ_DO_SISTEMA");
    if (!raiz.isEmpty() && !QDir(raiz).exists())
        return ResultadoDoComando::semResposta(
            QStringLiteral("o diagnóstico não pôde rodar: ZUNDA_RAIZ_DO_SISTEMA aponta para %1, que não existe").arg(raiz));

    const DispositivosDoSistema dispositivos;
    // The diagnostic keeps a reference to dispositivos, so both live only for this call.
    DiagnosticoDoEquipamento diagnostico(dispositivos);
    // Elements of a braced list are evaluated left to right, which lets equipamentoUsb fill m_tty
    // before modemManager reads it.
    const QList<Verificacao> verificacoes{diagnostico.biblioteca(), diagnostico.servico(), diagnostico.equipamentoUsb(),
                                         diagnostico.modemManager(), diagnostico.consulta(execucao)};

    ResultadoDoComando resultado;
    QJsonArray json;
    int numero = 0;
    for (const Verificacao &verificacao : verificacoes) {
        ++numero;
        // The situation name is padded to five characters but not cut, e.g. "OK    1. biblioteca
        // do driver: carregada de ..."; "NÃO SE APLICA" stays whole.
        QString linha = QStringLiteral("%1 %2. %3: %4")
                            .arg(nomeDaSituacao(verificacao.situacao).leftJustified(5), QString::number(numero),
                                 verificacao.nome, verificacao.detalhe);
        // One failure is enough for Recusado; later checks still run and are listed.
        if (verificacao.situacao == Falha) {
            linha += QStringLiteral(". O que fazer: %1").arg(verificacao.oQueFazer);
            resultado.saida = ResultadoDoComando::Recusado;
        }
        resultado.linhas << linha;
        QJsonObject objeto{{QStringLiteral("numero"), numero},
                           {QStringLiteral("nome"), verificacao.nome},
                           {QStringLiteral("resultado"), nomeDaSituacao(verificacao.situacao)},
                           {QStringLiteral("detalhe"), verificacao.detalhe}};
        if (verificacao.situacao == Falha)
            objeto.insert(QStringLiteral("oQueFazer"), verificacao.oQueFazer);
        json << objeto;
    }
    resultado.json.insert(QStringLiteral("verificacoes"), json);
    // FALHA as soon as any check set Recusado.
    resultado.json.insert(QStringLiteral("resultado"), resultado.saida == ResultadoDoComando::Aceito
                                                           ? QStringLiteral("OK") : QStringLiteral("FALHA"));
    return resultado;
}

DiagnosticoDoEquipamento::Verificacao DiagnosticoDoEquipamento::biblioteca() const
{
    Verificacao verificacao{QStringLiteral("biblioteca do driver")};
    DriverSefaz &driver = ContextoSefaz::instancia().driver();
    // Loading is attempted here; a non-empty loaded path is the only success signal, and on
    // failure the attempts that failed are listed in the detail.
    driver.loadDLL();
    const QString carregada = driver.arquivoCarregado();
    if (!carregada.isEmpty()) {
        verificacao.detalhe = QStringLiteral("carregada de %1").arg(carregada);
        return verificacao;
    }
    verificacao.situacao = Falha;
    verificacao.detalhe = QStringLiteral("nenhuma carregou; tentadas: %1")
                              .arg(driver.tentativasQueFalharam().join(QStringLiteral("; ")));
    verificacao.oQueFazer = QStringLiteral("instale a biblioteca do fabricante ou diga onde ela está (--driver ARQUIVO, "
                                           "ZUNDA_DRIVER ou [DRIVER] Arquivo no ZUNDA.ini)");
    return verificacao;
}

DiagnosticoDoEquipamento::Verificacao DiagnosticoDoEquipamento::servico() const
{
    Verificacao verificacao{QStringLiteral("serviço zuraduvuduz")};
    // The bridge address comes from the environment; an invalid configuration skips the
    // connection, so aceita is false and the detail names the SAT_BRIDGE value instead of the
    // address.
    const ConfiguracaoDaPonte ponte = ConfiguracaoDaPonte::doAmbiente(QByteArray());
    const QString endereco = QStringLiteral("%1:%2").arg(QString::fromLatin1(ponte.host())).arg(ponte.porta());
    QTcpSocket conexao;
    if (ponte.valida()) {
        conexao.connectToHost(QString::fromLatin1(ponte.host()), ponte.porta());
        // Waits at most esperaDaConexaoMs (2 seconds); the state is read after that and the socket
        // aborted, so the probe leaves no connection open.
        conexao.waitForConnected(esperaDaConexaoMs);
    }
    const bool aceita = conexao.state() == QAbstractSocket::ConnectedState;
    conexao.abort();

    const EstadoDoServico sistema = EstadoDoServico::consulta();
    QString doSistema;
    // The systemd state is added when known, and its last error lines only when the unit is not
    // active, in both success and failure details.
    if (sistema.conhecido)
        doSistema = QStringLiteral("; systemd: zuraduvuduz.service %1").arg(sistema.estado);
    if (!sistema.ativo && !sistema.ultimosErros.isEmpty())
        doSistema += QStringLiteral("; últimas linhas de erro: %1").arg(sistema.ultimosErros.join(QStringLiteral(" | ")));

    if (aceita) {
        verificacao.detalhe = QStringLiteral("%1 aceita conexão%2").arg(endereco, doSistema);
        return verificacao;
    }
    verificacao.situacao = Falha;
    verificacao.detalhe = ponte.valida() ? QStringLiteral("%1 não aceita conexão (%2)%3")
                                               .arg(endereco, conexao.errorString(), doSistema)
                                         : QStringLiteral("SAT_BRIDGE inválido: %1").arg(qEnvironmentVariable("SAT_BRIDGE"));
    // The advice depends on whether systemd knows the unit.
    verificacao.oQueFazer = sistema.conhecido ? QStringLiteral("sudo systemctl restart zuraduvuduz.service; veja "
                                                               "journalctl -u zuraduvuduz.service")
                                              : QStringLiteral("inicie o serviço zuraduvuduz");
    return verificacao;
}

// Dispositivo, driver, porta e o nó em /dev que o grupo do serviço abre.
DiagnosticoDoEquipamento::Verificacao DiagnosticoDoEquipamento::equipamentoUsb()
{
    Verificacao verificacao{QStringLiteral("equipamento USB 0525:a4a6")};
    // Where aplicavel is false the check is marked not applicable rather than failed.
    if (!DispositivosDoSistema::aplicavel()) {
        verificacao.situacao = NaoSeAplica;
        verificacao.detalhe = QStringLiteral("o dispositivo e a porta são do gerenciador de dispositivos do Windows");
        return verificacao;
    }
    // Starts as Falha; each missing step below returns with its own detail and advice, and only a
    // node the service can open reaches Ok.
    verificacao.situacao = Falha;
    const auto presentes = m_dispositivos.usb(fabricante, produto);
    if (presentes.isEmpty()) {
        verificacao.detalhe = QStringLiteral("nenhum dispositivo USB 0525:a4a6 presente");
        verificacao.oQueFazer = QStringLiteral("confira o cabo USB e se o equipamento está ligado (lsusb deve listar "
                                               "0525:a4a6)");
        return verificacao;
    }
    // Only the first matching device is examined.
    const DispositivosDoSistema::DispositivoUsb &usb = presentes.first();
    if (usb.drivers.isEmpty()) {
        verificacao.detalhe = QStringLiteral("presente em %1, sem driver").arg(usb.caminho);
        verificacao.oQueFazer = QStringLiteral("a regra do udev %1 liga o driver usb-serial genérico a ele: confira se "
                                               "ela está em /usr/lib/udev/rules.d e rode %2")
                                    .arg(DispositivosDoSistema::regraDoEquipamento(), comandoDoUdev());
        return verificacao;
    }
    const QString drivers = usb.drivers.join(QLatin1Char(','));
    if (usb.tty.isEmpty()) {
        verificacao.detalhe = QStringLiteral("presente em %1, driver %2, sem porta serial (tty)").arg(usb.caminho, drivers);
        verificacao.oQueFazer = QStringLiteral("o driver ligado não é um usb-serial: rode %1, ou desligue e religue o "
                                               "equipamento")
                                    .arg(comandoDoUdev());
        return verificacao;
    }
    // Stored as soon as a tty is known, even if the node checks below fail, so modemManager can
    // still inspect that port.
    m_tty = usb.tty;
    const DispositivosDoSistema::No no = m_dispositivos.no(QStringLiteral("/dev/") + usb.tty);
    if (!no.existe) {
        verificacao.detalhe = QStringLiteral("driver %1, porta %2, mas %3 não existe").arg(drivers, usb.tty, no.caminho);
        verificacao.oQueFazer = QStringLiteral("o udev não criou o nó: rode %1").arg(comandoDoUdev());
        return verificacao;
    }
    // The node passes when its group is dialout with group read and write (0060), or when others
    // have read and write (0006); e.g. 0660 with group dialout passes, 0644 fails.
    const bool peloGrupo = no.grupo == grupoDoServico && (no.modo & 0060) == 0060;
    const bool porTodos = (no.modo & 0006) == 0006;
    verificacao.detalhe = QStringLiteral("driver %1, porta %2 (grupo %3, modo %4)")
                              .arg(drivers, no.caminho, no.grupo, modo(no.modo));
    if (peloGrupo || porTodos) {
        verificacao.situacao = Ok;
        return verificacao;
    }
    verificacao.detalhe += QStringLiteral(": o serviço, do grupo %1, não a abre").arg(grupoDoServico);
    verificacao.oQueFazer = QStringLiteral("a regra do udev %1 dá o grupo dialout e o modo 0660: confira se ela está "
                                           "instalada e rode %2")
                                .arg(DispositivosDoSistema::regraDoEquipamento(), comandoDoUdev());
    return verificacao;
}

// O ModemManager sonda portas seriais novas com comandos AT, no meio do protocolo do equipamento.
DiagnosticoDoEquipamento::Verificacao DiagnosticoDoEquipamento::modemManager() const
{
    Verificacao verificacao{QStringLiteral("ModemManager")};
    if (!DispositivosDoSistema::aplicavel()) {
        verificacao.situacao = NaoSeAplica;
        verificacao.detalhe = QStringLiteral("não há ModemManager no Windows");
        return verificacao;
    }
    // A stopped ModemManager, or one with no port to inspect, returns with only a detail and no
    // situation set here.
    if (!m_dispositivos.processoRodando(QStringLiteral("ModemManager"))) {
        verificacao.detalhe = QStringLiteral("não está rodando");
        return verificacao;
    }
    if (m_tty.isEmpty()) {
        verificacao.detalhe = QStringLiteral("rodando; sem a porta do equipamento, nada a conferir");
        return verificacao;
    }
    // Only the exact value "1" of the udev property ID_MM_DEVICE_IGNORE counts as marked.
    if (m_dispositivos.propriedadesDoUdev(m_tty).value(QStringLiteral("ID_MM_DEVICE_IGNORE")) == QLatin1String("1")) {
        verificacao.detalhe = QStringLiteral("rodando, e a porta %1 está marcada para ele ignorar").arg(m_tty);
        return verificacao;
    }
    verificacao.situacao = Falha;
    verificacao.detalhe = QStringLiteral("rodando, e a porta %1 não está marcada para ele ignorar "
                                         "(ID_MM_DEVICE_IGNORE=1): ele pode sondá-la e ocupá-la")
                              .arg(m_tty);
    verificacao.oQueFazer = QStringLiteral("a regra do udev %1 põe a marca: confira se ela está instalada e rode %2 (ou "
                                           "sudo systemctl disable --now ModemManager)")
                                .arg(DispositivosDoSistema::regraDoEquipamento(), comandoDoUdev());
    return verificacao;
}

// O pedido inteiro, do driver ao equipamento e de volta; com o código, o estado em resumo.
DiagnosticoDoEquipamento::Verificacao DiagnosticoDoEquipamento::consulta(ExecucaoDoSubcomando &execucao) const
{
    Verificacao verificacao{QStringLiteral("ConsultarSAT")};
    QElapsedTimer relogio;
    relogio.start();
    // Times the whole consultar call, so the reported milliseconds cover driver and service as
    // well as the device.
    const ResultadoDoComando consultado = ComandosDeConsulta::consultar(execucao);
    const qint64 ms = relogio.elapsed();
    // The first line of the reply, or its error text when there are no lines, e.g. "... em 153
    // ms".
    const QString resposta = consultado.linhas.value(0, consultado.erro);
    verificacao.detalhe = QStringLiteral("%1 em %2 ms").arg(resposta).arg(ms);
    if (consultado.saida != ResultadoDoComando::Aceito) {
        verificacao.situacao = Falha;
        verificacao.oQueFazer = QStringLiteral("com as verificações acima em ordem, veja o log do serviço "
                                               "(peltra-AAAAMMDD.log em /var/log/zuraduvuduz)");
        return verificacao;
    }
    // With an activation code, status also runs and its JSON resumo list, when present, is
    // appended; a status failure does not fail this check.
    if (!execucao.codigo().isEmpty()) {
        const ResultadoDoComando estado = ComandosDeConsulta::status(execucao);
        const QStringList resumo = estado.json.value(QStringLiteral("resumo")).toVariant().toStringList();
        if (!resumo.isEmpty())
            verificacao.detalhe += QStringLiteral("; estado: %1").arg(resumo.join(QStringLiteral("; ")));
    }
    return verificacao;
}
