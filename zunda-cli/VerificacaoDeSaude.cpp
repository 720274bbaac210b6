#include "VerificacaoDeSaude.h"

#include "ExecucaoDoSubcomando.h"
#include "RespostaDoEquipamento.h"
#include "TabelaDeTexto.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// Posições do estado operacional, contadas de 1.
constexpr int campoMemoriaTotal = 16;
constexpr int campoMemoriaUsada = 17;
constexpr int campoDataHoraAtual = 18;
constexpr int campoListaInicial = 22;
constexpr int campoUltimaTransmissao = 24;
constexpr int campoUltimaComunicacao = 25;
constexpr int campoVencimento = 27;
constexpr int campoEstadoDeOperacao = 28;
constexpr int campoPendentesDoMfe = 58;

const QString desbloqueado = QStringLiteral("0");
const QString rotuloDoEstadoDeOperacao = QStringLiteral("Estado de operação do SAT");

QDateTime dataHora(const QString &campo)
{
    return QDateTime::fromString(campo, QStringLiteral("yyyyMMddhhmmss"));
}

// O valor que a interpretação do estado deu a um rótulo.
QString valorInterpretado(const QString &tabela, const QString &rotulo)
{
    for (const QString &linha : tabela.split(TabelaDeTexto::fimDeLinha)) {
        const QStringList celulas = linha.split(TabelaDeTexto::separadorDeColunas);
        if (celulas.size() == 2 && celulas.first() == rotulo)
            return celulas.last();
    }
    return QString();
}

} // namespace

bool VerificacaoDeSaude::leLimites(const ExecucaoDoSubcomando &execucao, Limites *limites, QString *erro)
{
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
        if (execucao.tem(nome) && !execucao.inteiro(nome, 0, opcao.maior, opcao.valor, erro))
            return false;
    }
    return true;
}

VerificacaoDeSaude::VerificacaoDeSaude(const Limites &limites)
    : m_limites(limites)
{
}

ResultadoDoComando VerificacaoDeSaude::avalia(const QString &resposta, const QString &tabela)
{
    const RespostaDoEquipamento estado(resposta, RespostaDoEquipamento::camposDoEstado());
    const ResultadoDoComando basico = estado.resultado();
    if (resposta.isEmpty()) {
        acusa(Critico, QStringLiteral("sem resposta do equipamento"));
    } else if (basico.saida == ResultadoDoComando::SemResposta) {
        acusa(Desconhecido, basico.erro);
    } else if (!estado.aceita()) {
        acusa(Desconhecido, QStringLiteral("estado operacional recusado: %1").arg(basico.linhas.value(0)));
    } else {
        // As contas usam o relógio do equipamento, que é o que vale para o vencimento e a transmissão.
        const QDateTime doEquipamento = dataHora(estado.campo(campoDataHoraAtual));
        const QDateTime agora = doEquipamento.isValid() ? doEquipamento : QDateTime::currentDateTime();
        if (estado.campo(campoEstadoDeOperacao) != desbloqueado)
            acusa(Critico, QStringLiteral("equipamento bloqueado: %1")
                               .arg(valorInterpretado(tabela, rotuloDoEstadoDeOperacao)));
        confereCertificado(estado.campo(campoVencimento), agora);
        // Antes da primeira venda não há transmissão de CF-e: vale a última comunicação com a Sefaz.
        const QString transmissao = dataHora(estado.campo(campoUltimaTransmissao)).isValid()
                                        ? estado.campo(campoUltimaTransmissao)
                                        : estado.campo(campoUltimaComunicacao);
        confereTransmissao(transmissao, agora);
        conferePendentes(resposta.split(QLatin1Char('|')));
        confereMemoria(estado.campo(campoMemoriaTotal), estado.campo(campoMemoriaUsada));
    }
    ResultadoDoComando saida = resultado(QStringLiteral("equipamento em operação"));
    if (!resposta.isEmpty() && basico.saida != ResultadoDoComando::SemResposta)
        saida.json.insert(QStringLiteral("campos"), estado.campos());
    return saida;
}

void VerificacaoDeSaude::acusa(Estado estado, const QString &problema)
{
    // UNKNOWN só vale quando nada pior foi achado: CRITICAL pesa mais que não saber.
    const auto gravidade = [](int e) { return e == Desconhecido ? 1 : e == Aviso ? 2 : e == Critico ? 3 : 0; };
    if (gravidade(estado) > gravidade(m_estado))
        m_estado = estado;
    m_problemas << problema;
}

void VerificacaoDeSaude::confereCertificado(const QString &vencimento, const QDateTime &agora)
{
    const QDate data = QDate::fromString(vencimento, QStringLiteral("yyyyMMdd"));
    if (!data.isValid()) {
        acusa(Desconhecido, QStringLiteral("vencimento do certificado ilegível (%1)").arg(vencimento));
        return;
    }
    const qint64 dias = agora.date().daysTo(data);
    m_desempenho << QStringLiteral("certificado_dias=%1;%2;%3")
                        .arg(dias)
                        .arg(m_limites.validadeAvisoDias)
                        .arg(m_limites.validadeCriticoDias);
    if (dias <= m_limites.validadeCriticoDias)
        acusa(Critico, QStringLiteral("certificado vence em %1 dias").arg(dias));
    else if (dias <= m_limites.validadeAvisoDias)
        acusa(Aviso, QStringLiteral("certificado vence em %1 dias").arg(dias));
}

void VerificacaoDeSaude::confereTransmissao(const QString &ultima, const QDateTime &agora)
{
    const QDateTime quando = dataHora(ultima);
    if (!quando.isValid()) {
        acusa(Aviso, QStringLiteral("nenhuma comunicação com a Sefaz registrada"));
        return;
    }
    const qint64 horas = std::max<qint64>(quando.secsTo(agora) / 3600, 0);
    m_desempenho << QStringLiteral("transmissao_horas=%1;%2;%3")
                        .arg(horas)
                        .arg(m_limites.transmissaoAvisoHoras)
                        .arg(m_limites.transmissaoCriticoHoras);
    if (horas >= m_limites.transmissaoCriticoHoras)
        acusa(Critico, QStringLiteral("última transmissão à Sefaz há %1 horas").arg(horas));
    else if (horas >= m_limites.transmissaoAvisoHoras)
        acusa(Aviso, QStringLiteral("última transmissão à Sefaz há %1 horas").arg(horas));
}

// O MF-e conta os pendentes; o SAT só diz o primeiro da lista (zeros quando não há nenhum).
void VerificacaoDeSaude::conferePendentes(const QStringList &campos)
{
    int pendentes = 0;
    bool ok = false;
    const int contados = campos.value(campoPendentesDoMfe - 1).toInt(&ok, 10);
    if (campos.size() >= campoPendentesDoMfe && ok) {
        pendentes = contados;
    } else {
        static const QRegularExpression soZeros(QStringLiteral("^0*$"));
        pendentes = soZeros.match(campos.value(campoListaInicial - 1)).hasMatch() ? 0 : 1;
    }
    m_desempenho << QStringLiteral("pendentes=%1;%2").arg(pendentes).arg(m_limites.pendentesAviso);
    if (m_limites.pendentesAviso > 0 && pendentes >= m_limites.pendentesAviso)
        acusa(Aviso, QStringLiteral("%1 CF-e pendentes de transmissão").arg(pendentes));
}

void VerificacaoDeSaude::confereMemoria(const QString &total, const QString &usada)
{
    const qint64 deTotal = bytes(total);
    const qint64 deUsada = bytes(usada);
    if (deTotal <= 0 || deUsada < 0)
        return;
    const int porcento = int(std::lround(100.0 * double(deUsada) / double(deTotal)));
    m_desempenho << QStringLiteral("memoria=%1%;%2;%3;0;100")
                        .arg(porcento)
                        .arg(m_limites.memoriaAvisoPorcento)
                        .arg(m_limites.memoriaCriticoPorcento);
    if (porcento >= m_limites.memoriaCriticoPorcento)
        acusa(Critico, QStringLiteral("memória %1% usada").arg(porcento));
    else if (porcento >= m_limites.memoriaAvisoPorcento)
        acusa(Aviso, QStringLiteral("memória %1% usada").arg(porcento));
}

// "4 GB", "260 MB", "512 KB" ou só o número de bytes; -1 quando não se entende.
qint64 VerificacaoDeSaude::bytes(const QString &quantidade)
{
    static const QRegularExpression formato(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*([KMGT]?B)?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch lido = formato.match(quantidade);
    if (!lido.hasMatch())
        return -1;
    const double numero = lido.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const QString unidade = lido.captured(2).toUpper();
    const int potencia = unidade.isEmpty() ? 0 : QStringLiteral("BKMGT").indexOf(unidade.at(0));
    return qint64(numero * std::pow(1024.0, unidade.size() == 2 ? potencia : 0));
}

QString VerificacaoDeSaude::nomeDoEstado(int estado)
{
    switch (estado) {
    case Ok: return QStringLiteral("OK");
    case Aviso: return QStringLiteral("WARNING");
    case Critico: return QStringLiteral("CRITICAL");
    default: return QStringLiteral("UNKNOWN");
    }
}

ResultadoDoComando VerificacaoDeSaude::resultado(const QString &semProblemas) const
{
    ResultadoDoComando saida;
    saida.saida = m_estado;
    const QString resumo = m_problemas.isEmpty() ? semProblemas : m_problemas.join(QStringLiteral("; "));
    QString linha = QStringLiteral("ZUNDA %1 - %2").arg(nomeDoEstado(m_estado), resumo);
    if (!m_desempenho.isEmpty())
        linha += QStringLiteral(" | ") + m_desempenho.join(QLatin1Char(' '));
    saida.linhas << linha;
    saida.json.insert(QStringLiteral("resultado"), nomeDoEstado(m_estado));
    saida.json.insert(QStringLiteral("resumo"), resumo);
    saida.json.insert(QStringLiteral("problemas"), QJsonArray::fromStringList(m_problemas));
    saida.json.insert(QStringLiteral("desempenho"), QJsonArray::fromStringList(m_desempenho));
    return saida;
}
