#ifndef DRIVERSEFAZ_H
#define DRIVERSEFAZ_H

#include "ChamadasDoDriver.h"

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLibrary;

// Acesso ao driver do equipamento, carregado na primeira chamada e nunca descarregado.
// Cada chamada devolve o texto do driver (válido até a próxima chamada), o texto de falha
// quando o driver não carrega, ou nulo quando falta a exportação.
class DriverSefaz
{
public:
    // Sem diretório, procura primeiro no diretório da aplicação.
    explicit DriverSefaz(const QString &diretorioPreferido = QString());
    ~DriverSefaz();

    void loadDLL();

    // O arquivo do driver, quando o do fabricante está fora da busca ou tem outro nome: só ele é
    // tentado. Sem ele, vale a chave [DRIVER] Arquivo do ini e, sem ela, a busca de sempre.
    void defineArquivo(const QString &arquivo) { m_arquivo = arquivo; }
    // O arquivo carregado (vazio enquanto nenhum) e cada tentativa que falhou, com o motivo.
    QString arquivoCarregado() const;
    QStringList tentativasQueFalharam() const { return m_tentativas; }

#define ZUNDA_DECLARA_CHAMADA(nome, parametros, argumentos) const char *nome parametros;
    ZUNDA_CHAMADAS_DO_DRIVER(ZUNDA_DECLARA_CHAMADA)
#undef ZUNDA_DECLARA_CHAMADA

    DriverSefaz(const DriverSefaz &) = delete;
    DriverSefaz &operator=(const DriverSefaz &) = delete;

private:
    enum Exportacao {
#define ZUNDA_ENUMERA_CHAMADA(nome, parametros, argumentos) Exp##nome,
        ZUNDA_CHAMADAS_DO_DRIVER(ZUNDA_ENUMERA_CHAMADA)
#undef ZUNDA_ENUMERA_CHAMADA
        QuantidadeDeExportacoes
    };

    // Endereço da exportação, ou nulo: sem driver carregado, *falha recebe o texto de falha.
    QFunctionPointer resolve(Exportacao exportacao, const char **falha);
    void carregaPrimeiroCandidato();
    bool carregaCandidato(const QString &nome);

    // Nomes do driver nesta plataforma, na ordem de preferência.
    static QStringList nomesDosCandidatos();
    QStringList arquivosDoCandidato(const QString &nome) const;
    static const char *textoDeFalha();

    QString m_diretorioPreferido;
    QString m_arquivo;
    QStringList m_tentativas;
    std::unique_ptr<QLibrary> m_library;
    QString m_candidato;
    QFunctionPointer m_tabela[QuantidadeDeExportacoes] = {};
};

#endif
