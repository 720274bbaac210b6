#ifndef PROCESSODOPROJETO_H
#define PROCESSODOPROJETO_H

#include <QProcess>
#include <QStringList>

#include <memory>

// Um programa nosso (de <build>/bin) rodando como processo filho do teste; terminado no fim, e
// também quando o teste morre sem chegar ao fim (queda, tempo do CTest esgotado).
class ProcessoDoProjeto
{
public:
    explicit ProcessoDoProjeto(const QString &programa);
    ~ProcessoDoProjeto();
    ProcessoDoProjeto(const ProcessoDoProjeto &) = delete;
    ProcessoDoProjeto &operator=(const ProcessoDoProjeto &) = delete;

    void defineAmbiente(const QString &nome, const QString &valor);
    bool inicia(const QStringList &argumentos, int prazoMs = 10000);

    // Espera uma linha da saída padrão que contenha `trecho` e a devolve (vazia se o prazo acabar).
    QString esperaLinha(const QString &trecho, int prazoMs = 30000);
    // O mesmo na saída de erro.
    QString esperaLinhaDeErro(const QString &trecho, int prazoMs = 30000);
    QString saidaPadrao();
    QString saidaDeErro();

    // SIGTERM e espera; depois do prazo, SIGKILL. Devolve o código de saída (-1 se morto à força).
    int termina(int prazoMs = 30000);
    QProcess &processo() { return *m_processo; }

    static QString caminhoDe(const QString &programa);

private:
    void juntaSaida();
    QString esperaEm(const QByteArray &saida, int *linhasLidas, const QString &trecho, int prazoMs);

    QString m_programa;
    std::unique_ptr<QProcess> m_processo;
    QProcessEnvironment m_ambiente;
    QByteArray m_saida;
    QByteArray m_erro;
    int m_linhasLidas = 0;
    int m_linhasDeErroLidas = 0;
};

#endif
