#include "Configuracao.h"

#include "Loga.h"

#include <QFile>

#include <exception>

namespace {

const QString contexto = QStringLiteral("Configuracao");

void loga(int nivel, const QString &mensagem)
{
    loga(nivel, contexto, mensagem);
}

// Os códigos e a chave que os decifra são segredo: o log mostra que foram lidos ou escritos,
// nunca o valor.
bool ehSecreta(const QString &chave)
{
    static const QStringList chavesSecretas = {QStringLiteral("CodigoAtivacao"),
                                               QStringLiteral("ConfirmeCodigoAtivacao"),
                                               QStringLiteral("ChaveCodigoAtivacao"),
                                               QStringLiteral("CodigoPadrao")};
    return chavesSecretas.contains(chave);
}

QString valorParaLog(const QString &chave, const QString &valor)
{
    if (valor.isEmpty() || !ehSecreta(chave))
        return valor;
    return QStringLiteral("********");
}

} // namespace

Configuracao::Configuracao(const PerfilDeExecucao &perfil)
    : m_caminho(perfil.diretorio() + QLatin1Char('/') + perfil.nomeArquivoIni)
    , m_settings(m_caminho, QSettings::IniFormat)
    , m_marcaDeAusente(QStringLiteral("!12@#8!"))
{
    qWarning("[Configuracao] buscando ini em %s", qUtf8Printable(m_caminho));
}

int Configuracao::obtemParametroInt(const QString &secao, const QString &chave, int padrao)
{
    return obtemParametro(secao, chave, padrao).toInt();
}

QString Configuracao::obtemParametroString(const QString &secao, const QString &chave, const QString &padrao)
{
    return obtemParametro(secao, chave, padrao).toString();
}

QVariant Configuracao::obtemParametro(const QString &secao, const QString &chave, const QVariant &padrao)
{
    try {
        const QVariant lido = m_settings.value(QStringLiteral("%1/%2").arg(secao, chave), m_marcaDeAusente);
        const bool ausente = lido == m_marcaDeAusente;
        const QVariant resultado = ausente ? padrao : lido;
        loga(ausente ? 2 : 0, QStringLiteral("Param [%1]%2 = %3 %4")
                                  .arg(secao, chave, valorParaLog(chave, resultado.toString()),
                                       ausente ? QStringLiteral("(DEFAULT)") : QString()));
        return resultado;
    } catch (const std::exception &e) {
        logaExcecao(contexto, "obtemParametro", &e);
    } catch (...) {
        logaExcecao(contexto, "obtemParametro", nullptr);
    }
    return QVariant();
}

void Configuracao::atualizaParametroString(const QString &secao, const QString &chave, const QString &valor)
{
    atualizaParametros(secao, {{chave, valor}});
}

void Configuracao::atualizaParametros(const QString &secao, const QList<QPair<QString, QString>> &valores)
{
    try {
        criaArquivoSoDoDono();
        bool secreto = false;
        for (const auto &valor : valores) {
            m_settings.setValue(QStringLiteral("%1/%2").arg(secao, valor.first), valor.second);
            secreto = secreto || (ehSecreta(valor.first) && !valor.second.isEmpty());
        }
        // Um ini que já existia (CodigoPadrao posto à mão, com a permissão padrão) fica só do dono
        // antes de receber um segredo; a regravação mantém a permissão.
        if (secreto)
            deixaSoDoDono();
        m_settings.sync();
        // Diretório sem escrita, disco cheio: o valor não foi guardado e o log não pode dizer que foi.
        for (const auto &valor : valores) {
            if (m_settings.status() != QSettings::NoError)
                loga(3, QStringLiteral("Falha gravando parametro [%1]%2 em %3").arg(secao, valor.first, m_caminho));
            else
                loga(0, QStringLiteral("Atualizacao de parametro [%1]%2 = %3")
                            .arg(secao, valor.first, valorParaLog(valor.first, valor.second)));
        }
    } catch (const std::exception &e) {
        logaExcecao(contexto, "atualizaParametros", &e);
    } catch (...) {
        logaExcecao(contexto, "atualizaParametros", nullptr);
    }
}

// O ini guarda o código de ativação: um arquivo criado por nós só o dono lê.
// A regravação atômica do QSettings mantém as permissões do arquivo existente.
void Configuracao::criaArquivoSoDoDono()
{
    QFile arquivo(m_caminho);
    if (arquivo.exists() || !arquivo.open(QIODevice::WriteOnly))
        return;
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void Configuracao::deixaSoDoDono()
{
    const auto dosOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFile::permissions(m_caminho) & dosOutros)
        QFile::setPermissions(m_caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
