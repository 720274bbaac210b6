#include "PortaDoEquipamento.h"

#include <QSerialPort>

// O Windows não tem pseudo-terminal: o emulador atende numa porta COM, em geral uma ponta de um
// par de portas virtuais cuja outra ponta é a do serviço. A porta serial do Qt faz a leitura e a
// escrita sobrepostas do Windows dentro do laço de eventos e guarda o que ainda não foi escrito.
class PortaDoEquipamento::Sistema
{
public:
    QSerialPort serial;
};

PortaDoEquipamento::PortaDoEquipamento(QObject *parent)
    : QObject(parent)
    , m_sistema(std::make_unique<Sistema>())
{
    QSerialPort &serial = m_sistema->serial;
    connect(&serial, &QSerialPort::readyRead, this, [this] { emit recebe(m_sistema->serial.readAll()); });
    connect(&serial, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError motivo) {
        // Um prazo vencido não é falha da porta; o resto (porta removida, erro de leitura ou escrita) é.
        if (motivo == QSerialPort::NoError || motivo == QSerialPort::TimeoutError || !m_sistema->serial.isOpen())
            return;
        emit falhou(QStringLiteral("a porta %1 falhou: %2").arg(m_caminho, m_sistema->serial.errorString()));
        m_sistema->serial.close();
    });
}

// A porta fecha ao ser destruída, quando este objeto já não pode receber o aviso de um erro.
PortaDoEquipamento::~PortaDoEquipamento()
{
    m_sistema->serial.disconnect(this);
}

bool PortaDoEquipamento::abre(const QString &dispositivo, QString *erro)
{
    if (dispositivo.isEmpty()) {
        *erro = QStringLiteral("o Windows não tem pseudo-terminal: indique a porta com --serial-port "
                               "(por exemplo COM5, uma ponta de um par de portas COM virtuais)");
        return false;
    }
    m_caminho = dispositivo;
    QSerialPort &serial = m_sistema->serial;
    serial.setPortName(dispositivo);
    if (!serial.open(QIODevice::ReadWrite)) {
        *erro = QStringLiteral("não foi possível abrir %1: %2").arg(dispositivo, serial.errorString());
        return false;
    }
    // Como o equipamento: 38400 bauds, 8 bits, sem paridade, sem controle de fluxo.
    if (!serial.setBaudRate(QSerialPort::Baud38400) || !serial.setDataBits(QSerialPort::Data8)
        || !serial.setParity(QSerialPort::NoParity) || !serial.setStopBits(QSerialPort::OneStop)
        || !serial.setFlowControl(QSerialPort::NoFlowControl)) {
        *erro = QStringLiteral("%1 não é uma porta serial utilizável: %2").arg(dispositivo, serial.errorString());
        serial.close();
        return false;
    }
    return true;
}

void PortaDoEquipamento::escreve(const QByteArray &dados)
{
    m_sistema->serial.write(dados);
}
