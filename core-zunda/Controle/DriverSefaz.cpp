#include "DriverSefaz.h"

#include "ILogDebug.h"
#include "RegistroDeComponentes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <exception>

namespace {

// Na ordem do enum Exportacao.
const char *const nomesDasExportacoes[] = {
#define ZUNDA_NOME_DA_CHAMADA(nome, parametros, argumentos) #nome,
    ZUNDA_CHAMADAS_DO_DRIVER(ZUNDA_NOME_DA_CHAMADA)
#undef ZUNDA_NOME_DA_CHAMADA
};

void registra(int nivel, const QString &mensagem)
{
    registroDeComponentes->obtemLog()->insereLog(nivel, QStringLiteral("loadDLL"), mensagem);
}

} // namespace

DriverSefaz::DriverSefaz(const QString &diretorioPreferido)
    : m_diretorioPreferido(diretorioPreferido)
{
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

QFunctionPointer DriverSefaz::resolve(Exportacao exportacao, const char **falha)
{
    loadDLL();
    if (!m_library->isLoaded() && !carregaCandidato(m_candidato)) {
        *falha = textoDeFalha();
        return nullptr;
    }
    m_tabela[exportacao] = m_library->resolve(nomesDasExportacoes[exportacao]);
    return m_tabela[exportacao];
}

const char *DriverSefaz::textoDeFalha()
{
    static const QByteArray texto = QStringLiteral("Não foi possível carregar o Driver SAT\nSerá que você o instalou?\n"
                                                   "Por favor, verifique se o Driver SAT\nfoi instalado corretamente.")
                                        .toUtf8();
    return texto.constData();
}

#define ZUNDA_DEFINE_CHAMADA(nome, parametros, argumentos)                                                      \
    const char *DriverSefaz::nome parametros                                                                      \
    {                                                                                                             \
        const char *falha = nullptr;                                                                              \
        const auto funcao = reinterpret_cast<ChamadasDoDriver::nome *>(resolve(Exp##nome, &falha));               \
        return funcao ? funcao argumentos : falha;                                                                \
    }
ZUNDA_CHAMADAS_DO_DRIVER(ZUNDA_DEFINE_CHAMADA)
#undef ZUNDA_DEFINE_CHAMADA
