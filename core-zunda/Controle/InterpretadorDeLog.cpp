/*
 * Saves the raw device log to arquivoLog.txt, then rebuilds it as a four-column text table, one
 * row per log line. Fields in a line are separated by "|". InterpretaLogMFE writes a header row
 * and passes each line to linhaDaTabela. That function formats the first field through
 * DataDoEquipamento when it is a date/time, and otherwise puts the whole line in the last column.
 */
#include "InterpretadorDeLog.h"

#include "DataDoEquipamento.h"
#include "GravacaoNoDestino.h"
#include "ILogDebug.h"
#include "RegistroDeComponentes.h"
#include "TabelaDeTexto.h"

namespace {

const QString contextoDoLog = QStringLiteral("InterpretaLogMFE");
// Four columns means at most three separators per row; any further fields are appended to the
// fourth.
const int colunas = 4;

} // namespace

QString InterpretadorDeLog::InterpretaLogMFE(const QString &texto)
{
    // Saving comes first. A failed write is only logged, and the table is still returned.
    salva(texto);
    QString tabela = TabelaDeTexto::linha(
        {QStringLiteral("Data/Hora"), QStringLiteral("Processo"), QStringLiteral("Tipo"), QStringLiteral("Detalhes")});
    // A trailing newline yields a final empty line, which becomes a row with three empty columns
    // and nothing in the details.
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        tabela += linhaDaTabela(linha);
    return tabela;
}

void InterpretadorDeLog::salva(const QString &texto)
{
    ILogDebug *log = registroDeComponentes->obtemLog();
    QString erro;
    if (GravacaoNoDestino::grava(QStringLiteral("arquivoLog.txt"), texto.toLocal8Bit(), &erro))
        log->insereLog(1, contextoDoLog, QStringLiteral("Gravando arquivoLog.txt"));
    else
        log->insereLog(3, contextoDoLog, QStringLiteral("Erro abrindo arquivoLog.txt: <%1>").arg(erro));
}

// Campos além do quarto vão juntos, sem separador, para a coluna de detalhes.
QString InterpretadorDeLog::linhaDaTabela(const QString &linhaDoLog)
{
    const QStringList campos = linhaDoLog.split(QLatin1Char('|'));
    const QString separadores = TabelaDeTexto::separadorDeColunas.repeated(colunas - 1);
    // Without any "|", the whole line goes into the details column after three empty columns.
    if (campos.size() == 1)
        return separadores + linhaDoLog + TabelaDeTexto::fimDeLinha;
    if (!DataDoEquipamento::ehDataHora(campos.first()))
        return QStringLiteral("???") + separadores + linhaDoLog + TabelaDeTexto::fimDeLinha;

    QString linha;
    int separadoresEscritos = 0;
    // Example: "d|p|t|x|y" gives formatted d, p, t, then "xy" with no separator between them.
    // "d|p" gives d and p, each followed by a separator.
    for (int i = 0; i < campos.size(); ++i) {
        linha += i == 0 ? DataDoEquipamento::formataDataHora(campos.at(i)) : campos.at(i);
        if (separadoresEscritos < colunas - 1) {
            linha += TabelaDeTexto::separadorDeColunas;
            ++separadoresEscritos;
        }
    }
    return linha + TabelaDeTexto::fimDeLinha;
}
