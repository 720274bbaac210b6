#ifndef LINHADECOMANDO_H
#define LINHADECOMANDO_H

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

#include <memory>

class ExecucaoDoSubcomando;
class PrazoDoComando;
class QCoreApplication;
class ResultadoDoComando;
struct Subcomando;

// O programa zunda-cli: escolhe o subcomando na tabela, lê as opções, prepara o runtime do Zunda
// (ini, log, sessões sorteadas) e imprime o desfecho. Devolve o código de saída.
class LinhaDeComando
{
public:
    static int executa(const QStringList &argumentos);
    // A aplicação que o subcomando pede: a gráfica, do módulo, só para quem desenha.
    static std::unique_ptr<QCoreApplication> criaAplicacao(int &argc, char **argv);

private:
    static const Subcomando *encontra(const QStringList &argumentos);
    static QStringList subcomandoPrimeiro(const QStringList &argumentos);
    static int semSubcomando(const QStringList &argumentos, bool emJson);
    static ResultadoDoComando roda(ExecucaoDoSubcomando &execucao, std::unique_ptr<PrazoDoComando> *prazo);
    static bool iniciaPrazo(const ExecucaoDoSubcomando &execucao, std::unique_ptr<PrazoDoComando> *prazo,
                            QString *erro);
    static bool leCodigo(const ExecucaoDoSubcomando &execucao, QString *codigo, QString *erro);
    static QList<QCommandLineOption> opcoesDe(const Subcomando &subcomando);
    static QString ajudaGeral();
    static QString ajudaDe(const Subcomando &subcomando);
    static QString textoDasSaidas();
    // Na monitoração, um erro de uso é UNKNOWN, numa linha na saída padrão.
    static int termina(const ResultadoDoComando &resultado, const Subcomando &subcomando, bool emJson,
                       const QString &formato = QString());
    static bool preparaRuntime(const QString &diretorio, bool soLeitura, QString *erro);
    static bool leUf(const ExecucaoDoSubcomando &execucao, int *uf, QString *erro);
};

#endif
