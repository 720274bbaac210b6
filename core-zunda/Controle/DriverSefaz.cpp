#include "DriverSefaz.h"

#include "ConvencaoDeChamada.h"
#include "ILogDebug.h"
#include "RegistroDeComponentes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <exception>

namespace {

// Na ordem do enum Exportacao.
const char *const nomesDasExportacoes[] = {
    "AtivarSAT",
    "ComunicarCertificadoICPBRASIL",
    "EnviarDadosVenda",
    "CancelarUltimaVenda",
    "ConsultarSAT",
    "TesteFimAFim",
    "ConsultarStatusOperacional",
    "ConsultarStatusOperacionalMFE",
    "ConsultarNumeroSessao",
    "ConfigurarInterfaceDeRede",
    "ConfigurarInterfaceDeRedeMFE",
    "AssociarAssinatura",
    "AtualizarSoftwareSAT",
    "ExtrairLogs",
    "BloquearSAT",
    "DesbloquearSAT",
    "TrocarCodigoDeAtivacao",
    "ReiniciarMFE",
};

void registra(int nivel, const QString &mensagem)
{
    registroDeComponentes->obtemLog()->insereLog(nivel, QStringLiteral("loadDLL"), mensagem);
}

} // namespace

DriverSefaz::DriverSefaz(const QString &diretorioPreferido)
    : m_diretorioPreferido(diretorioPreferido)
{
    static_assert(sizeof(nomesDasExportacoes) / sizeof(nomesDasExportacoes[0]) == QuantidadeDeExportacoes,
                  "um nome por exportação");
}

// O driver carregado fica no processo: o QLibrary não descarrega ao ser destruído.
DriverSefaz::~DriverSefaz() = default;

void DriverSefaz::loadDLL()
{
    if (m_library)
        return;
    try {
        carregaPrimeiroCandidato();
    } catch (const std::exception &e) {
        qFatal("[DriverSefaz] Exception na carga da biblioteca. Erro=%s", e.what());
    } catch (...) {
        qFatal("[DriverSefaz] Exception na carga da biblioteca");
    }
}

// Percorre os candidatos uma vez só; se nenhum carregar, as chamadas seguintes tentam só o último.
void DriverSefaz::carregaPrimeiroCandidato()
{
    m_library = std::make_unique<QLibrary>();
    for (const QString &nome : nomesDosCandidatos()) {
        if (!carregaCandidato(nome))
            continue;
        const QString carregando = QStringLiteral("[DriverSefaz] Carregando driver de %1").arg(m_library->fileName());
        qDebug("%s", qUtf8Printable(carregando));
        registra(3, carregando);
        qDebug("m_library loaded");
        registra(1, QStringLiteral("m_library loaded"));
        return;
    }
}

// O diretório da aplicação vem antes da busca do sistema, como faz o carregador do Windows.
bool DriverSefaz::carregaCandidato(const QString &nome)
{
    m_candidato = nome;
    const QString diretorio =
        m_diretorioPreferido.isEmpty() ? QCoreApplication::applicationDirPath() : m_diretorioPreferido;
    for (const QString &arquivo : {QDir(diretorio).filePath(nome), nome}) {
        // Trocar o nome refaz a tentativa: um QLibrary não repete uma carga que já falhou.
        m_library->setFileName(arquivo);
        if (m_library->load())
            return true;
    }
    return false;
}

template <typename... Argumentos>
const char *DriverSefaz::chama(Exportacao exportacao, Argumentos... argumentos)
{
    loadDLL();
    if (!m_library->isLoaded() && !carregaCandidato(m_candidato))
        return textoDeFalha();
    m_tabela[exportacao] = m_library->resolve(nomesDasExportacoes[exportacao]);
    using Funcao = const char *(SAT_CHAMADA *)(Argumentos...);
    const auto funcao = reinterpret_cast<Funcao>(m_tabela[exportacao]);
    return funcao ? funcao(argumentos...) : nullptr;
}

const char *DriverSefaz::textoDeFalha()
{
    static const QByteArray texto = QStringLiteral("Não foi possível carregar o Driver SAT\nSerá que você o instalou?\n"
                                                   "Por favor, verifique se o Driver SAT\nfoi instalado corretamente.")
                                        .toUtf8();
    return texto.constData();
}

const char *DriverSefaz::AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao, const char *CNPJ,
                                   int cUF)
{
    return chama(ExpAtivarSAT, numeroSessao, subComando, codigoDeAtivacao, CNPJ, cUF);
}

const char *DriverSefaz::ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao,
                                                       const char *certificado)
{
    return chama(ExpComunicarCertificadoICPBRASIL, numeroSessao, codigoDeAtivacao, certificado);
}

const char *DriverSefaz::EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    return chama(ExpEnviarDadosVenda, numeroSessao, codigoDeAtivacao, dadosVenda);
}

const char *DriverSefaz::CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao, const char *chave,
                                             const char *dadosCancelamento)
{
    return chama(ExpCancelarUltimaVenda, numeroSessao, codigoDeAtivacao, chave, dadosCancelamento);
}

const char *DriverSefaz::ConsultarSAT(int numeroSessao)
{
    return chama(ExpConsultarSAT, numeroSessao);
}

const char *DriverSefaz::TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    return chama(ExpTesteFimAFim, numeroSessao, codigoDeAtivacao, dadosVenda);
}

const char *DriverSefaz::ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama(ExpConsultarStatusOperacional, numeroSessao, codigoDeAtivacao);
}

const char *DriverSefaz::ConsultarStatusOperacionalMFE(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama(ExpConsultarStatusOperacionalMFE, numeroSessao, codigoDeAtivacao);
}

const char *DriverSefaz::ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao, int cNumeroDeSessao)
{
    return chama(ExpConsultarNumeroSessao, numeroSessao, codigoDeAtivacao, cNumeroDeSessao);
}

const char *DriverSefaz::ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao,
                                                   const char *dadosConfiguracao)
{
    return chama(ExpConfigurarInterfaceDeRede, numeroSessao, codigoDeAtivacao, dadosConfiguracao);
}

const char *DriverSefaz::ConfigurarInterfaceDeRedeMFE(int numeroSessao, const char *codigoDeAtivacao,
                                                      const char *dadosConfiguracao)
{
    return chama(ExpConfigurarInterfaceDeRedeMFE, numeroSessao, codigoDeAtivacao, dadosConfiguracao);
}

const char *DriverSefaz::AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao, const char *CNPJvalue,
                                            const char *assinaturaCNPJs)
{
    return chama(ExpAssociarAssinatura, numeroSessao, codigoDeAtivacao, CNPJvalue, assinaturaCNPJs);
}

const char *DriverSefaz::AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama(ExpAtualizarSoftwareSAT, numeroSessao, codigoDeAtivacao);
}

const char *DriverSefaz::ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama(ExpExtrairLogs, numeroSessao, codigoDeAtivacao);
}

const char *DriverSefaz::BloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama(ExpBloquearSAT, numeroSessao, codigoDeAtivacao);
}

const char *DriverSefaz::DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama(ExpDesbloquearSAT, numeroSessao, codigoDeAtivacao);
}

const char *DriverSefaz::TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao, int opcao,
                                                const char *novoCodigo, const char *confNovoCodigo)
{
    return chama(ExpTrocarCodigoDeAtivacao, numeroSessao, codigoDeAtivacao, opcao, novoCodigo, confNovoCodigo);
}

const char *DriverSefaz::ReiniciarMFE(int numeroSessao, const char *codigoDeAtivacao)
{
    return chama(ExpReiniciarMFE, numeroSessao, codigoDeAtivacao);
}
