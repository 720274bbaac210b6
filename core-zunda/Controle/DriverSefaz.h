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
    static const char *textoDeFalha();

    QString m_diretorioPreferido;
    std::unique_ptr<QLibrary> m_library;
    QString m_candidato;
    QFunctionPointer m_tabela[QuantidadeDeExportacoes] = {};
};

#endif
