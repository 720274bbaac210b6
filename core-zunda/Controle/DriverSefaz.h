#ifndef DRIVERSEFAZ_H
#define DRIVERSEFAZ_H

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

    const char *AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao, const char *CNPJ, int cUF);
    const char *ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao, const char *certificado);
    const char *EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda);
    const char *CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao, const char *chave,
                                    const char *dadosCancelamento);
    const char *ConsultarSAT(int numeroSessao);
    const char *TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda);
    const char *ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao);
    const char *ConsultarStatusOperacionalMFE(int numeroSessao, const char *codigoDeAtivacao);
    const char *ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao, int cNumeroDeSessao);
    const char *ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao, const char *dadosConfiguracao);
    const char *ConfigurarInterfaceDeRedeMFE(int numeroSessao, const char *codigoDeAtivacao,
                                             const char *dadosConfiguracao);
    const char *AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao, const char *CNPJvalue,
                                   const char *assinaturaCNPJs);
    const char *AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao);
    const char *ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao);
    const char *BloquearSAT(int numeroSessao, const char *codigoDeAtivacao);
    const char *DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao);
    const char *TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao, int opcao,
                                       const char *novoCodigo, const char *confNovoCodigo);
    const char *ReiniciarMFE(int numeroSessao, const char *codigoDeAtivacao);

    DriverSefaz(const DriverSefaz &) = delete;
    DriverSefaz &operator=(const DriverSefaz &) = delete;

private:
    enum Exportacao {
        ExpAtivarSAT,
        ExpComunicarCertificadoICPBRASIL,
        ExpEnviarDadosVenda,
        ExpCancelarUltimaVenda,
        ExpConsultarSAT,
        ExpTesteFimAFim,
        ExpConsultarStatusOperacional,
        ExpConsultarStatusOperacionalMFE,
        ExpConsultarNumeroSessao,
        ExpConfigurarInterfaceDeRede,
        ExpConfigurarInterfaceDeRedeMFE,
        ExpAssociarAssinatura,
        ExpAtualizarSoftwareSAT,
        ExpExtrairLogs,
        ExpBloquearSAT,
        ExpDesbloquearSAT,
        ExpTrocarCodigoDeAtivacao,
        ExpReiniciarMFE,
        QuantidadeDeExportacoes
    };

    template <typename... Argumentos>
    const char *chama(Exportacao exportacao, Argumentos... argumentos);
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
