/*
 * Wraps the parsed command line for one subcommand run: options are read straight from the parser,
 * the UF and the activation code are set afterwards by LinhaDeComando, and the pedido builders
 * turn them into IC_param requests. Relative input paths are resolved against the calling
 * directory kept at construction, not the process's current directory, which LinhaDeComando
 * changes before the subcommand runs.
 */
#include "ExecucaoDoSubcomando.h"

#include "Configuracao.h"
#include "ChamadasDoDriver.h"
#include "Inicializador.h"
#include "Subcomando.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

ExecucaoDoSubcomando::ExecucaoDoSubcomando(const Subcomando &subcomando, const QCommandLineParser &linha,
                                           const QString &diretorioDeChamada)
    : m_subcomando(subcomando)
    , m_linha(linha)
    , m_diretorioDeChamada(diretorioDeChamada)
{
}

// As palavras do nome do subcomando vêm antes dos argumentos dele.
QStringList ExecucaoDoSubcomando::argumentos() const
{
    // Example: the name "rede configurar" has one space, so the first two positional words are
    // dropped and whatever follows them is the argument list.
    return m_linha.positionalArguments().mid(m_subcomando.nome.count(QLatin1Char(' ')) + 1);
}

bool ExecucaoDoSubcomando::inteiro(const QString &opcao, int menor, int maior, int *numero, QString *erro) const
{
    bool ok = false;
    const int lido = m_linha.value(opcao).toInt(&ok, 10);
    // Both bounds are inclusive; an empty or non-numeric value fails toInt and gets the same
    // message, which quotes the value as typed.
    if (!ok || lido < menor || lido > maior) {
        *erro = QStringLiteral("valor inválido para --%1: %2 (de %3 a %4)").arg(opcao, m_linha.value(opcao)).arg(menor).arg(maior);
        return false;
    }
    *numero = lido;
    return true;
}

bool ExecucaoDoSubcomando::ehMfe() const
{
    return m_uf == ChamadasDoDriver::ufDoMfe;
}

IConfiguracao *ExecucaoDoSubcomando::ini() const
{
    return Inicializador::instancia().configuracao();
}

IC_param ExecucaoDoSubcomando::pedidoComCodigo() const
{
    IC_param pedido;
    pedido.insert(QStringLiteral("codigo"), m_codigo);
    pedido.insert(QStringLiteral("confCod"), m_codigo);
    return pedido;
}

IC_param ExecucaoDoSubcomando::pedidoDeFuncao(const QString &funcao, bool comCodigo) const
{
    IC_param pedido = comCodigo ? pedidoComCodigo() : IC_param();
    pedido.insert(QStringLiteral("funcao"), funcao);
    // The UF goes as decimal text, so 35 becomes "35".
    pedido.insert(QStringLiteral("estado"), QString::number(m_uf));
    pedido.insert(QStringLiteral("decodBase64"), QStringLiteral("sim"));
    return pedido;
}

QString ExecucaoDoSubcomando::caminho(const QString &informado) const
{
    return QDir(m_diretorioDeChamada).absoluteFilePath(informado);
}

bool ExecucaoDoSubcomando::leArquivo(const QString &informado, QByteArray *conteudo, QString *erro) const
{
    QFile arquivo(caminho(informado));
    // isFile rejects directories and missing paths before open is tried; the message shows the
    // path as the user typed it, not the resolved one.
    if (!QFileInfo(arquivo).isFile() || !arquivo.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("arquivo não encontrado ou ilegível: %1").arg(informado);
        return false;
    }
    *conteudo = arquivo.readAll();
    return true;
}

