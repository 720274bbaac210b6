#include "DriverSefaz.h"

#include "IConfiguracao.h"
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
    m_tentativas.clear();
    IConfiguracao *ini = registroDeComponentes ? registroDeComponentes->obtemConfiguracao() : nullptr;
    if (m_arquivo.isEmpty() && ini)
        m_arquivo = ini->obtemParametroString(QStringLiteral("DRIVER"), QStringLiteral("Arquivo"), QString());
    const QStringList candidatos = m_arquivo.isEmpty() ? nomesDosCandidatos() : QStringList{m_arquivo};
    for (const QString &nome : candidatos) {
        if (!carregaCandidato(nome))
            continue;
        const QString carregando = QStringLiteral("[DriverSefaz] Carregando driver de %1").arg(m_library->fileName());
        qDebug("%s", qUtf8Printable(carregando));
        registra(3, carregando);
        qDebug("m_library loaded");
        registra(1, QStringLiteral("m_library loaded"));
        return;
    }
    // Quem instala precisa saber onde o driver foi procurado e por que cada arquivo não serviu.
    registra(3, QStringLiteral("[DriverSefaz] Nenhum driver carregado; tentados: %1")
                    .arg(m_tentativas.join(QStringLiteral("; "))));
}

// O diretório da aplicação vem antes da busca do sistema, como faz o carregador do Windows. Um
// arquivo nomeado é só ele.
QStringList DriverSefaz::arquivosDoCandidato(const QString &nome) const
{
    if (nome == m_arquivo)
        return {nome};
    const QString diretorio =
        m_diretorioPreferido.isEmpty() ? QCoreApplication::applicationDirPath() : m_diretorioPreferido;
    return {QDir(diretorio).filePath(nome), nome};
}

bool DriverSefaz::carregaCandidato(const QString &nome)
{
    m_candidato = nome;
    for (const QString &arquivo : arquivosDoCandidato(nome)) {
        // Trocar o nome refaz a tentativa: um QLibrary não repete uma carga que já falhou.
        m_library->setFileName(arquivo);
        if (m_library->load())
            return true;
        m_tentativas << QStringLiteral("%1 (%2)").arg(arquivo, m_library->errorString());
    }
    return false;
}

QString DriverSefaz::arquivoCarregado() const
{
    return m_library && m_library->isLoaded() ? m_library->fileName() : QString();
}

QFunctionPointer DriverSefaz::resolve(Exportacao exportacao, const char **falha)
{
    loadDLL();
    if (!m_library->isLoaded()) {
        m_tentativas.clear();
        if (!carregaCandidato(m_candidato)) {
            *falha = textoDeFalha();
            return nullptr;
        }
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
