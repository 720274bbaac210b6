/*
 * Judges the equipment from its status response against configurable limits and reports the
 * outcome either as a monitoring-plugin line with performance data or as Prometheus text metrics.
 * avalia classifies the response; on an accepted one the confere methods each record a Medida and
 * call acusa, which keeps the worst state and collects problem texts. resultado then turns that
 * accumulated state, the problems, the measures and any failure recorded by registraFalha into
 * output lines and a JSON object. An instance's state only grows across these calls, so one
 * instance serves one evaluation; esgotado and the static desconhecido build results without a
 * usable response.
 */
#include "VerificacaoDeSaude.h"

#include "ExecucaoDoSubcomando.h"
#include "RespostaDoEquipamento.h"
#include "TabelaDeTexto.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// Any other operation-state value, empty included, counts as blocked.
const QString desbloqueado = QStringLiteral("0");
// Label looked up in the interpreted table to explain why the equipment is blocked.
const QString rotuloDoEstadoDeOperacao = QStringLiteral("Estado de operação do SAT");

// As métricas do Prometheus, na ordem em que saem, com o que cada uma mede.
struct Metrica
{
    // Matched against Medida::nome; metricas emits the metric only when a measure with this name
    // was recorded.
    const char *medida; // o nome nos dados de desempenho; vazio nas que não têm um
    const char *nome;
    const char *ajuda;
};
// The order here, not the order the checks ran in, sets the order of the metric blocks.
const Metrica metricasDoPrometheus[] = {
    {"certificado_dias", "zunda_certificado_dias", "Dias que faltam para o certificado do equipamento vencer."},
    {"memoria", "zunda_memoria_usada_porcento", "Memória de trabalho do equipamento em uso, em porcento."},
    {"transmissao_horas", "zunda_transmissao_horas", "Horas desde a última transmissão de CF-e à Sefaz."},
    {"pendentes", "zunda_cfe_pendentes", "CF-e emitidos ainda não transmitidos à Sefaz."},
};

QString blocoDaMetrica(const QString &nome, const QString &ajuda, qint64 valor)
{
    // The second arg fills the lowest remaining marker, %3. Example: zunda_cfe_pendentes with
    // value 2 gives the HELP line, "# TYPE zunda_cfe_pendentes gauge" and "zunda_cfe_pendentes 2".
    return QStringLiteral("# HELP %1 %2\n# TYPE %1 gauge\n%1 %3").arg(nome, ajuda).arg(valor);
}

// Valor de rótulo no formato de texto: barra, aspas e quebra de linha escapadas.
QString valorDeRotulo(QString texto)
{
    // Backslashes are escaped first so the ones added for quotes and newlines are not doubled
    // again; a"b becomes a\"b.
    return texto.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QDateTime dataHora(const QString &campo)
{
    // Anything not in exactly this 14-digit shape gives an invalid QDateTime, which callers test
    // with isValid.
    return QDateTime::fromString(campo, QStringLiteral("yyyyMMddhhmmss"));
}

// O valor que a interpretação do estado deu a um rótulo.
QString valorInterpretado(const QString &tabela, const QString &rotulo)
{
    // Only two-cell rows are considered; the first whose label matches wins, and an absent label
    // gives an empty string.
    for (const QStringList &celulas : TabelaDeTexto::linhas(tabela)) {
        if (celulas.size() == 2 && celulas.first() == rotulo)
            return celulas.last();
    }
    return QString();
}

} // namespace

bool VerificacaoDeSaude::leLimites(const ExecucaoDoSubcomando &execucao, Limites *limites, QString *erro)
{
    // Option name, field it writes and upper bound; the lower bound passed is always 0.
    const struct
    {
        const char *opcao;
        int *valor;
        int maior;
    } opcoes[] = {
        {"validade-aviso", &limites->validadeAvisoDias, 3650},
        {"validade-critico", &limites->validadeCriticoDias, 3650},
        {"transmissao-aviso", &limites->transmissaoAvisoHoras, 87600},
        {"transmissao-critico", &limites->transmissaoCriticoHoras, 87600},
        {"memoria-aviso", &limites->memoriaAvisoPorcento, 100},
        {"memoria-critico", &limites->memoriaCriticoPorcento, 100},
        {"pendentes-aviso", &limites->pendentesAviso, 1000000},
    };
    for (const auto &opcao : opcoes) {
        const QString nome = QString::fromLatin1(opcao.opcao);
        // Absent options keep the defaults already in *limites.
        if (!execucao.tem(nome))
            continue;
        // Any value other than "desliga" must be an integer in 0..maior; the first bad one stops
        // the loop, leaving options before it already written.
        if (execucao.valor(nome) == QLatin1String("desliga"))
            *opcao.valor = desligado;
        else if (!execucao.inteiro(nome, 0, opcao.maior, opcao.valor, erro))
            return false;
    }
    return true;
}

bool VerificacaoDeSaude::leFormato(const QString &nome, Formato *formato)
{
    // Only these exact lowercase names are accepted; on false *formato is left untouched.
    if (nome == QLatin1String("plugin"))
        *formato = Plugin;
    else if (nome == QLatin1String("prometheus"))
        *formato = Prometheus;
    else
        return false;
    return true;
}

VerificacaoDeSaude::VerificacaoDeSaude(const Limites &limites, Formato formato)
    : m_limites(limites)
    , m_formato(formato)
{
}

ResultadoDoComando VerificacaoDeSaude::avalia(const QString &resposta, const QString &tabela)
{
    const RespostaDoEquipamento estado(resposta, RespostaDoEquipamento::camposDoEstado());
    const ResultadoDoComando basico = estado.resultado();
    // An empty response is handled like no answer at all: the response is not examined further.
    if (resposta.isEmpty() || basico.saida == ResultadoDoComando::SemResposta) {
        // Sem resposta é CRITICAL; a biblioteca que não carrega não diz nada do equipamento.
        acusa(estado.semBiblioteca() ? Desconhecido : Critico, basico.erro);
        // Empty code because the equipment gave none.
        registraFalha(QString(), basico.erro);
    } else if (!estado.aceita()) {
        // The refusal's motive is the first line of the basic result.
        const QString motivo = QStringLiteral("estado operacional recusado: %1").arg(basico.linhas.value(0));
        acusa(Desconhecido, motivo);
        registraFalha(estado.codigo(), motivo);
    } else {
        // Only this branch sets m_respondeu, so zunda_up is 1 only after an accepted status.
        m_respondeu = true;
        // As contas usam o relógio do equipamento, que é o que vale para o vencimento e a transmissão.
        const QDateTime doEquipamento = dataHora(estado.campo(LeitorDaResposta::DataHoraAtual));
        // The local clock is the fallback when the equipment's date does not parse.
        const QDateTime agora = doEquipamento.isValid() ? doEquipamento : QDateTime::currentDateTime();
        // Moves m_bloqueado from -1 to 0 or 1, so zunda_bloqueado is emitted only after an
        // accepted status.
        m_bloqueado = estado.campo(LeitorDaResposta::EstadoDeOperacao) != desbloqueado ? 1 : 0;
        if (m_bloqueado)
            acusa(Critico, QStringLiteral("equipamento bloqueado: %1")
                               .arg(valorInterpretado(tabela, rotuloDoEstadoDeOperacao)));
        // Sem ativação não há certificado (nem, no MF-e, ambiente): não há venda possível.
        const bool naoAtivado = estado.campo(LeitorDaResposta::TipoDeAmbiente) == QLatin1String("0")
                                || (estado.campo(LeitorDaResposta::VencimentoDoCertificado).isEmpty()
                                    && estado.campo(LeitorDaResposta::EmissaoDoCertificado).isEmpty());
        // A non-activated equipment skips the certificate check, so no certificado_dias measure is
        // recorded.
        if (naoAtivado)
            acusa(Critico, QStringLiteral("não ativado"));
        else
            confereCertificado(estado.campo(LeitorDaResposta::VencimentoDoCertificado), agora);
        // Antes da primeira venda não há transmissão de CF-e: vale a última comunicação com a Sefaz.
        const QString transmissao = dataHora(estado.campo(LeitorDaResposta::UltimaTransmissao)).isValid()
                                        ? estado.campo(LeitorDaResposta::UltimaTransmissao)
                                        : estado.campo(LeitorDaResposta::UltimaComunicacao);
        // Runs even when not activated; if neither date parses it only warns and records no
        // measure.
        confereTransmissao(transmissao, agora);
        conferePendentes(estado);
        confereMemoria(estado.campo(LeitorDaResposta::MemoriaTotal), estado.campo(LeitorDaResposta::MemoriaUsada));
    }
    // The fallback summary appears only when no problem was recorded.
    ResultadoDoComando saida = resultado(QStringLiteral("equipamento em operação"));
    // The parsed fields go into the JSON whenever the equipment answered, refusals included.
    if (!resposta.isEmpty() && basico.saida != ResultadoDoComando::SemResposta)
        saida.json.insert(QStringLiteral("campos"), estado.campos());
    return saida;
}

ResultadoDoComando VerificacaoDeSaude::esgotado(int segundos)
{
    // m_respondeu stays false here, so the metrics report zunda_up 0.
    const QString motivo = QStringLiteral("sem resposta do equipamento em %1 s (--timeout)").arg(segundos);
    acusa(Critico, motivo);
    registraFalha(QString(), motivo);
    // acusa already recorded the motive, so the summary is the motive, not the empty fallback.
    return resultado(QString());
}

ResultadoDoComando VerificacaoDeSaude::desconhecido(const ResultadoDoComando &falha, Formato formato)
{
    // Starts from the failure so its JSON and fields are kept.
    ResultadoDoComando saida = falha;
    saida.saida = Desconhecido;
    saida.json.insert(QStringLiteral("resultado"), nomeDoEstado(Desconhecido));
    if (formato == Plugin) {
        // The message goes into the single line and erro is cleared, leaving it in one place.
        saida.linhas = QStringList{QStringLiteral("ZUNDA UNKNOWN - %1").arg(falha.erro)};
        saida.erro.clear();
    } else {
        // As métricas saem também aqui: um arquivo do coletor nunca fica com o estado de antes.
        VerificacaoDeSaude semAvaliacao(Limites(), formato);
        semAvaliacao.registraFalha(QString(), falha.erro);
        saida.linhas = semAvaliacao.metricas();
    }
    return saida;
}

void VerificacaoDeSaude::acusa(Estado estado, const QString &problema)
{
    // UNKNOWN só vale quando nada pior foi achado: CRITICAL pesa mais que não saber.
    const auto gravidade = [](int e) { return e == Desconhecido ? 1 : e == Aviso ? 2 : e == Critico ? 3 : 0; };
    if (gravidade(estado) > gravidade(m_estado))
        m_estado = estado;
    // Each problem is recorded even when the state does not change.
    m_problemas << problema;
}

void VerificacaoDeSaude::registraFalha(const QString &codigo, const QString &motivo)
{
    // A later failure replaces an earlier one; only the last is reported.
    m_codigoDaFalha = codigo;
    m_falha = motivo;
}

// Na sintaxe de faixas, "N" alerta acima de N e "N:" abaixo de N.
QString VerificacaoDeSaude::acima(int limite)
{
    // 24 becomes "24"; a disabled limit gives an empty field that desempenho later trims if
    // trailing.
    return limite == desligado ? QString() : QString::number(limite);
}

QString VerificacaoDeSaude::abaixo(int limite)
{
    // 30 becomes "30:", i.e. alert below 30.
    return limite == desligado ? QString() : QString::number(limite) + QLatin1Char(':');
}

void VerificacaoDeSaude::confereCertificado(const QString &vencimento, const QDateTime &agora)
{
    // Only yyyyMMdd parses; anything else gives UNKNOWN and no measure.
    const QDate data = QDate::fromString(vencimento, QStringLiteral("yyyyMMdd"));
    if (!data.isValid()) {
        acusa(Desconhecido, QStringLiteral("vencimento do certificado ilegível (%1)").arg(vencimento));
        return;
    }
    // Negative once the certificate has expired, which is below any enabled critical limit.
    const qint64 dias = agora.date().daysTo(data);
    const int aviso = m_limites.validadeAvisoDias, critico = m_limites.validadeCriticoDias;
    m_medidas << Medida{QStringLiteral("certificado_dias"), dias, QString(), abaixo(aviso), abaixo(critico), QString()};
    // Critical is tested first so one check adds at most one problem. Defaults 30/7: 10 days left
    // warns, 5 is critical.
    if (critico != desligado && dias < critico)
        acusa(Critico, QStringLiteral("certificado vence em %1 dias").arg(dias));
    else if (aviso != desligado && dias < aviso)
        acusa(Aviso, QStringLiteral("certificado vence em %1 dias").arg(dias));
}

void VerificacaoDeSaude::confereTransmissao(const QString &ultima, const QDateTime &agora)
{
    const QDateTime quando = dataHora(ultima);
    if (!quando.isValid()) {
        acusa(Aviso, QStringLiteral("nenhuma comunicação com a Sefaz registrada"));
        return;
    }
    // Integer division truncates (95 minutes is 1 hour); a date after `agora` is clamped to 0.
    const qint64 horas = std::max<qint64>(quando.secsTo(agora) / 3600, 0);
    const int aviso = m_limites.transmissaoAvisoHoras, critico = m_limites.transmissaoCriticoHoras;
    m_medidas << Medida{QStringLiteral("transmissao_horas"), horas, QString(), acima(aviso), acima(critico),
                        QStringLiteral("0")};
    // Strictly greater: with the default 24, exactly 24 hours does not warn, and 80 hours is
    // critical against 72.
    if (critico != desligado && horas > critico)
        acusa(Critico, QStringLiteral("última transmissão à Sefaz há %1 horas").arg(horas));
    else if (aviso != desligado && horas > aviso)
        acusa(Aviso, QStringLiteral("última transmissão à Sefaz há %1 horas").arg(horas));
}

// O MF-e conta os pendentes; o SAT só diz o primeiro da lista (zeros quando não há nenhum).
void VerificacaoDeSaude::conferePendentes(const RespostaDoEquipamento &estado)
{
    int pendentes = 0;
    bool ok = false;
    // A non-numeric or empty count sets ok to false, which sends the check to the list field
    // instead.
    const int contados = estado.campo(LeitorDaResposta::CfePendentes).toInt(&ok, 10);
    if (ok) {
        pendentes = contados;
    } else {
        static const QRegularExpression soZeros(QStringLiteral("^0*$"));
        // A field of only zeros, or empty, means none pending; anything else counts as one, since
        // only presence is known.
        pendentes = soZeros.match(estado.campo(LeitorDaResposta::ListaInicial)).hasMatch() ? 0 : 1;
    }
    const int aviso = m_limites.pendentesAviso;
    // Pending has no critical limit; the default 0 makes any pending CF-e a warning.
    m_medidas << Medida{QStringLiteral("pendentes"), pendentes, QString(), acima(aviso), QString(), QStringLiteral("0")};
    if (aviso != desligado && pendentes > aviso)
        acusa(Aviso, QStringLiteral("%1 CF-e pendentes de transmissão").arg(pendentes));
}

void VerificacaoDeSaude::confereMemoria(const QString &total, const QString &usada)
{
    const qint64 deTotal = bytes(total);
    const qint64 deUsada = bytes(usada);
    // An unreadable or zero total skips the check with no measure and no problem.
    if (deTotal <= 0 || deUsada < 0)
        return;
    // Rounded to nearest: 3 GB used of 4 GB gives 75, under the default 80; 3.4 of 4 gives 85, a
    // warning.
    const int porcento = int(std::lround(100.0 * double(deUsada) / double(deTotal)));
    const int aviso = m_limites.memoriaAvisoPorcento, critico = m_limites.memoriaCriticoPorcento;
    m_medidas << Medida{QStringLiteral("memoria"), porcento, QStringLiteral("%"), acima(aviso), acima(critico),
                        QStringLiteral("0;100")};
    if (critico != desligado && porcento > critico)
        acusa(Critico, QStringLiteral("memória %1% usada").arg(porcento));
    else if (aviso != desligado && porcento > aviso)
        acusa(Aviso, QStringLiteral("memória %1% usada").arg(porcento));
}

// "4 GB", "260 MB", "512 KB" ou só o número de bytes; -1 quando não se entende.
qint64 VerificacaoDeSaude::bytes(const QString &quantidade)
{
    // Number with optional decimal part after a dot or comma, optional unit, case-insensitive,
    // surrounding spaces allowed.
    static const QRegularExpression formato(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*([KMGT]?B)?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch lido = formato.match(quantidade);
    if (!lido.hasMatch())
        return -1;
    const double numero = lido.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const QString unidade = lido.captured(2).toUpper();
    // Position in "BKMGT" is the power of 1024: B 0, K 1, M 2, G 3, T 4.
    const int potencia = unidade.isEmpty() ? 0 : QStringLiteral("BKMGT").indexOf(unidade.at(0));
    // "260 MB" gives 260 × 1024² = 272629760 and "1,5 KB" gives 1536; the result is truncated
    // toward zero.
    return qint64(numero * std::pow(1024.0, unidade.size() == 2 ? potencia : 0));
}

QString VerificacaoDeSaude::nomeDoEstado(int estado)
{
    // Any value outside 0..2, Desconhecido included, maps to UNKNOWN.
    switch (estado) {
    case Ok: return QStringLiteral("OK");
    case Aviso: return QStringLiteral("WARNING");
    case Critico: return QStringLiteral("CRITICAL");
    default: return QStringLiteral("UNKNOWN");
    }
}

// 'rótulo'=valor[unidade];aviso;crítico;mínimo;máximo, sem os ";" vazios do fim.
QStringList VerificacaoDeSaude::desempenho() const
{
    QStringList dados;
    for (const Medida &medida : m_medidas) {
        // Memory 75 with limits 80 and 90 gives "memoria=75%;80;90;0;100"; certificate at 10 days
        // gives "certificado_dias=10;30:;7:;" before trimming.
        QString texto = QStringLiteral("%1=%2%3;%4;%5;%6")
                            .arg(medida.nome)
                            .arg(medida.valor)
                            .arg(medida.unidade, medida.aviso, medida.critico, medida.faixa);
        // Only the tail is trimmed, so an empty middle field keeps its place, as in
        // "pendentes=0;0;;0".
        while (texto.endsWith(QLatin1Char(';')))
            texto.chop(1);
        dados << texto;
    }
    return dados;
}

QStringList VerificacaoDeSaude::metricas() const
{
    // zunda_up is always the first block, even when nothing else is known.
    QStringList blocos{blocoDaMetrica(QStringLiteral("zunda_up"),
                                      QStringLiteral("1 quando o equipamento respondeu ao estado operacional."),
                                      m_respondeu ? 1 : 0)};
    // The outer loop fixes the order; a metric is emitted once for each measure carrying its name.
    for (const Metrica &metrica : metricasDoPrometheus)
        for (const Medida &medida : m_medidas)
            if (medida.nome == QLatin1String(metrica.medida))
                blocos << blocoDaMetrica(QLatin1String(metrica.nome), QString::fromUtf8(metrica.ajuda), medida.valor);
    // -1 means the status was never accepted, so the metric is left out.
    if (m_bloqueado >= 0)
        blocos << blocoDaMetrica(QStringLiteral("zunda_bloqueado"), QStringLiteral("1 quando o equipamento está bloqueado."),
                                 m_bloqueado);
    // Present only after registraFalha recorded a non-empty motive.
    if (!m_falha.isEmpty())
        blocos << QStringLiteral("# HELP zunda_erro 1 com o motivo de o equipamento não ter sido avaliado (o código "
                                 "de retorno dele, quando respondeu).\n# TYPE zunda_erro gauge\n"
                                 "zunda_erro{codigo=\"%1\",motivo=\"%2\"} 1")
                      .arg(valorDeRotulo(m_codigoDaFalha), valorDeRotulo(m_falha));
    return blocos;
}

ResultadoDoComando VerificacaoDeSaude::resultado(const QString &semProblemas) const
{
    ResultadoDoComando saida;
    saida.saida = m_estado;
    const QString resumo = m_problemas.isEmpty() ? semProblemas : m_problemas.join(QStringLiteral("; "));
    if (m_formato == Prometheus) {
        // O estado vai nas métricas; a saída 0 diz só que elas foram escritas.
        saida.saida = Ok;
        saida.linhas = metricas();
        saida.erro = m_falha;
    } else {
        QString linha = QStringLiteral("ZUNDA %1 - %2").arg(nomeDoEstado(m_estado), resumo);
        if (!m_medidas.isEmpty())
            linha += QStringLiteral(" | ") + desempenho().join(QLatin1Char(' '));
        saida.linhas << linha;
    }
    // The JSON always carries the evaluated state, even when the exit code was forced to Ok.
    saida.json.insert(QStringLiteral("resultado"), nomeDoEstado(m_estado));
    saida.json.insert(QStringLiteral("resumo"), resumo);
    saida.json.insert(QStringLiteral("problemas"), QJsonArray::fromStringList(m_problemas));
    saida.json.insert(QStringLiteral("desempenho"), QJsonArray::fromStringList(desempenho()));
    return saida;
}
