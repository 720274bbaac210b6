#include "EncerramentoPorSinal.h"
#include "ReceptorDeStatus.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication aplicacao(argc, argv);
    EncerramentoPorSinal encerramento;
    QString erro;
    if (!encerramento.instala(&erro)) {
        std::fprintf(stderr, "receptor-status: %s\n", qPrintable(erro));
        return 1;
    }
    QCommandLineParser leitor;
    leitor.setApplicationDescription(QStringLiteral(
        "Recebe relatórios de status em 127.0.0.1 e escreve o corpo de cada um numa linha da saída.\n"
        "Roda até receber SIGTERM ou SIGINT."));
    const QCommandLineOption opcaoPorta(QStringLiteral("port"), QStringLiteral("porta TCP em 127.0.0.1 (padrão 9100)"),
                                        QStringLiteral("N"), QStringLiteral("9100"));
    const QCommandLineOption opcaoAjuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("mostra esta ajuda"));
    leitor.addOptions({opcaoPorta, opcaoAjuda});
    bool portaValida = false;
    // When parsing fails no port is read, so portaValida stays false and the error branch below
    // reports the parser's message.
    const uint porta = leitor.parse(aplicacao.arguments()) ? leitor.value(opcaoPorta).toUInt(&portaValida) : 0;
    if (leitor.isSet(opcaoAjuda)) {
        std::printf("%s", qPrintable(leitor.helpText()));
        return 0;
    }
    // Port 0 is refused, so the receiver always listens on a fixed, known port rather than one
    // chosen by the system.
    if (!leitor.errorText().isEmpty() || !leitor.positionalArguments().isEmpty() || !portaValida || porta == 0
        || porta > 65535) {
        // The reason is picked in this order: the parser error first; then, with no positional
        // arguments, the port must be at fault; otherwise the first extra argument is named.
        const QString motivo = !leitor.errorText().isEmpty() ? leitor.errorText()
                               : leitor.positionalArguments().isEmpty()
                                   ? QStringLiteral("porta inválida: %1 (use 1 a 65535)").arg(leitor.value(opcaoPorta))
                                   : QStringLiteral("argumento inesperado: %1").arg(leitor.positionalArguments().first());
        std::fprintf(stderr, "receptor-status: %s\nUse --help para ver as opções.\n", qPrintable(motivo));
        return 2;
    }
    ReceptorDeStatus receptor;
    // The range check above guarantees that narrowing to quint16 keeps the value.
    if (!receptor.escuta(quint16(porta), &erro)) {
        std::fprintf(stderr, "receptor-status: %s\n", qPrintable(erro));
        return 1;
    }
    // The listening notice goes to stderr, keeping stdout for the received bodies only.
    std::fprintf(stderr, "receptor-status: escutando em 127.0.0.1:%u\n", porta);
    return aplicacao.exec();
}
