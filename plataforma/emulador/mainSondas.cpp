#include "EncerramentoPorSinal.h"
#include "ServidorHttpsLocal.h"
#include "ServidorNtpLocal.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Accepts 0 to 65535. The truncated value is stored before the range check, but a false return
// tells the caller to discard it.
bool lePorta(const QString &texto, quint16 *porta)
{
    bool ok = false;
    const uint valor = texto.toUInt(&ok);
    *porta = quint16(valor);
    return ok && valor <= 65535;
}

// Reports an argument problem on stderr and returns exit code 2, the code used for every option
// error here.
int recusa(const QString &motivo)
{
    std::fprintf(stderr, "sondas-locais: %s\nUse --help para ver as opções.\n", qPrintable(motivo));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication aplicacao(argc, argv);
    QCommandLineParser leitor;
    leitor.setApplicationDescription(QStringLiteral(
        "Servidor de hora (NTP) e ponto HTTPS em 127.0.0.1, para as sondas do Zunda não saírem da máquina.\n"
        "Escreve na saída as linhas \"ntp 127.0.0.1:PORTA\" e \"https 127.0.0.1:PORTA\"; roda até SIGTERM ou SIGINT."));
    const QCommandLineOption opcaoNtp(QStringLiteral("ntp-port"), QStringLiteral("porta UDP do NTP (0: escolhida pelo sistema)"),
                                      QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption opcaoHttps(QStringLiteral("https-port"), QStringLiteral("porta do HTTPS (0: escolhida pelo sistema)"),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption opcaoCertificado(QStringLiteral("cert"), QStringLiteral("certificado PEM do HTTPS"),
                                              QStringLiteral("ARQUIVO"));
    const QCommandLineOption opcaoChave(QStringLiteral("key"), QStringLiteral("chave RSA PEM do HTTPS"),
                                        QStringLiteral("ARQUIVO"));
    const QCommandLineOption opcaoAjuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("mostra esta ajuda"));
    leitor.addOptions({opcaoNtp, opcaoHttps, opcaoCertificado, opcaoChave, opcaoAjuda});

    if (!leitor.parse(aplicacao.arguments()))
        return recusa(leitor.errorText());
    if (leitor.isSet(opcaoAjuda)) {
        std::printf("%s", qPrintable(leitor.helpText()));
        return 0;
    }
    quint16 portaNtp = 0;
    quint16 portaHttps = 0;
    // Port 0 is allowed for both servers and leaves the choice to the system.
    if (!lePorta(leitor.value(opcaoNtp), &portaNtp) || !lePorta(leitor.value(opcaoHttps), &portaHttps))
        return recusa(QStringLiteral("porta inválida (use 0 a 65535)"));
    // Both files must be named here, but whether they can be loaded is known only later, in
    // carregaCertificado.
    if (!leitor.isSet(opcaoCertificado) || !leitor.isSet(opcaoChave))
        return recusa(QStringLiteral("--cert e --key são obrigatórios"));

    EncerramentoPorSinal encerramento;
    ServidorNtpLocal ntp;
    ServidorHttpsLocal https;
    QString erro;
    // The steps run in order and stop at the first failure, whose message is left in erro, and the
    // process then exits with code 1. The certificate must load before the HTTPS server starts
    // listening.
    if (!encerramento.instala(&erro) || !ntp.escuta(portaNtp, &erro)
        || !https.carregaCertificado(leitor.value(opcaoCertificado), leitor.value(opcaoChave), &erro)
        || !https.escuta(portaHttps, &erro)) {
        std::fprintf(stderr, "sondas-locais: %s\n", qPrintable(erro));
        return 1;
    }
    // The ports reported come from the bound sockets, so when 0 was given the output shows the
    // ports the system picked.
    std::printf("ntp 127.0.0.1:%u\nhttps 127.0.0.1:%u\n", ntp.porta(), https.serverPort());
    std::fflush(stdout);
    return aplicacao.exec();
}
