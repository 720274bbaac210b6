#ifndef LINHADECOMANDO_H
#define LINHADECOMANDO_H

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

class QCommandLineParser;
class ResultadoDoComando;
struct Subcomando;

// O programa zunda-cli: escolhe o subcomando na tabela, lê as opções, prepara o runtime do Zunda
// (ini, log, sessões sorteadas) e imprime o desfecho. Devolve o código de saída.
class LinhaDeComando
{
public:
    static int executa(const QStringList &argumentos);

private:
    static const Subcomando *encontra(const QStringList &argumentos);
    static QList<QCommandLineOption> opcoesDe(const Subcomando &subcomando);
    static QString ajudaGeral();
    static QString ajudaDe(const Subcomando &subcomando);
    static QString textoDasSaidas();
    static int termina(const ResultadoDoComando &resultado, const QString &comando, bool emJson);
    static bool preparaRuntime(const QString &diretorio, QString *erro);
    static bool leUf(const QCommandLineParser &linha, int *uf, QString *erro);
};

#endif
