/*
 * Installs itself as the interface's screen for its whole lifetime. Every box or question becomes
 * a line in caixas, and the file and browser dialogs return the answers the test set in advance.
 */
#include "TelaGravada.h"

TelaGravada::TelaGravada()
{
    ITelaDaInterface::instala(this);
}

TelaGravada::~TelaGravada()
{
    // Uninstalling on destruction leaves no pointer to a destroyed screen.
    ITelaDaInterface::instala(nullptr);
}

void TelaGravada::mostraCaixa(TipoDeCaixa tipo, const QString &titulo, const QString &texto)
{
    // The enum value is used as an index into these three names, in this order.
    const char *nomes[] = {"aviso", "crítica", "informação"};
    caixas << QStringLiteral("%1|%2|%3").arg(QString::fromUtf8(nomes[tipo]), titulo, texto);
}

ITelaDaInterface::Resposta TelaGravada::perguntaSimOuCancela(const QString &texto)
{
    caixas << QStringLiteral("pergunta||%1").arg(texto);
    // It is never shown and never blocks; the test's chosen answer, RespostaCancela by default, is
    // returned at once.
    return respostaDaPergunta;
}

void TelaGravada::mostraCaixaSimples(const QString &texto)
{
    caixas << QStringLiteral("simples||%1").arg(texto);
}

void TelaGravada::mostraCaixaAcimaDeTodas(const QString &titulo, const QString &texto)
{
    caixas << QStringLiteral("no topo|%1|%2").arg(titulo, texto);
}

QString TelaGravada::escolheArquivoParaAbrir(QWidget *, const QString &, const QString &pasta)
{
    pastaDoArquivoParaAbrir = pasta;
    return arquivoParaAbrir;
}

QString TelaGravada::escolheArquivoParaSalvar(QWidget *, const QString &, const QString &proposta, const QString &)
{
    propostaDeArquivo = proposta;
    return arquivoParaSalvar;
}

bool TelaGravada::abreNoNavegador(const QString &caminho)
{
    abertoNoNavegador = caminho;
    return navegadorAbre;
}
