/*
 * Turns the service command line into the option fields and returns the usage text. interpreta
 * stops at the first bad option or value and returns false with the message in *erro; fields set
 * before that point keep their new values. Options not given keep the defaults from the struct.
 */
#include "OpcoesDoServico.h"

namespace {

// Accepts only a whole decimal number from 1 to 65535; on failure *porta is left untouched. For
// example "0", "70000", "-1" and "abc" all fail, while "9012" gives 9012.
bool lePorta(const QString &texto, quint16 *porta)
{
    bool ok = false;
    const uint valor = texto.toUInt(&ok);
    if (!ok || valor == 0 || valor > 65535)
        return false;
    *porta = quint16(valor);
    return true;
}

} // namespace

bool OpcoesDoServico::interpreta(const QStringList &argumentos, QString *erro)
{
    // Index 0 is the program name, so parsing starts at 1.
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString opcao = argumentos.at(i);
        if (opcao == QLatin1String("--help") || opcao == QLatin1String("-h")) {
            // The help flag does not stop parsing, so an unknown option after it still makes the
            // call fail.
            mostraAjuda = true;
            continue;
        }
        const bool conhecida = opcao == QLatin1String("--tcp-port") || opcao == QLatin1String("--status-port")
                               || opcao == QLatin1String("--serial-port") || opcao == QLatin1String("--dir");
        if (!conhecida) {
            *erro = QStringLiteral("opção desconhecida: %1").arg(opcao);
            return false;
        }
        // Only a missing or empty next argument is refused; anything else, even another option
        // such as "--help", is taken as the value.
        if (i + 1 >= argumentos.size() || argumentos.at(i + 1).isEmpty()) {
            *erro = QStringLiteral("a opção %1 precisa de um valor").arg(opcao);
            return false;
        }
        // The pre-increment consumes the value so the loop resumes after it; an option given twice
        // keeps its last value.
        const QString valor = argumentos.at(++i);
        if (opcao == QLatin1String("--tcp-port") || opcao == QLatin1String("--status-port")) {
            if (!lePorta(valor, opcao == QLatin1String("--tcp-port") ? &portaTcp : &portaStatus)) {
                *erro = QStringLiteral("porta inválida em %1: %2 (use 1 a 65535)").arg(opcao, valor);
                return false;
            }
        } else if (opcao == QLatin1String("--serial-port")) {
            portaSerial = valor;
        } else {
            diretorio = valor;
        }
    }
    return true;
}

QString OpcoesDoServico::ajuda()
{
    return QStringLiteral(
        "Uso: zuraduvuduz [opções]\n"
        "Serviço entre a biblioteca do driver (TCP em 127.0.0.1) e a porta serial do equipamento.\n"
        "Roda em primeiro plano até receber SIGTERM ou SIGINT.\n\n"
        "  --tcp-port N       porta TCP da biblioteca do driver (padrão 9012)\n"
        "  --status-port N    porta do receptor de status em 127.0.0.1 (padrão 9100)\n"
        "  --serial-port PATH usa esta porta serial em vez de procurar o equipamento\n"
        "                     (também [SERIAL] Porta no peltra.ini)\n"
        "  --dir DIR          diretório do log e do peltra.ini (padrão: $LOGS_DIRECTORY,\n"
        "                     senão o diretório do executável)\n"
        "  --help             mostra esta ajuda\n");
}
