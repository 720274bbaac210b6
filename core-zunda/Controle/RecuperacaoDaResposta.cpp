#include "RecuperacaoDaResposta.h"

#include "LeitorDaResposta.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QXmlStreamReader>

namespace {

// Uma tentativa por segundo, no máximo: a recusa de conexão volta na hora.
constexpr qint64 intervaloMs = 1000;
constexpr qint64 fatiaDaPausaMs = 50;

// Caixa, itens (código, quantidade, valor unitário) e pagamentos de um CF-e ou dos dados de uma
// venda, na ordem em que aparecem; os números, pelo valor ("1" e "1.0000" são o mesmo).
QStringList conteudoDaVenda(const QString &xml)
{
    static const QStringList marcas{QStringLiteral("numeroCaixa"), QStringLiteral("cProd"), QStringLiteral("qCom"),
                                    QStringLiteral("vUnCom"), QStringLiteral("vMP")};
    QStringList conteudo;
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement || !marcas.contains(leitor.name().toString()))
            continue;
        const QString nome = leitor.name().toString();
        const QString valor = leitor.readElementText().trimmed();
        bool numero = false;
        const double quanto = valor.toDouble(&numero);
        conteudo << nome + QLatin1Char('=')
                        + (numero && nome != QLatin1String("cProd") ? QString::number(quanto, 'f', 4) : valor);
    }
    return leitor.hasError() ? QStringList() : conteudo;
}

} // namespace

RecuperacaoDaResposta::RecuperacaoDaResposta(int sessao, const QString &familia, Consulta consulta)
    : m_sessao(sessao)
    , m_familia(familia)
    , m_consulta(std::move(consulta))
{
}

void RecuperacaoDaResposta::defineEstadoAntes(const QString &estadoAntes, ConsultaDoEstado consultaDoEstado)
{
    m_estadoAntes = estadoAntes;
    m_consultaDoEstado = std::move(consultaDoEstado);
}

RecuperacaoDaResposta::Desfecho RecuperacaoDaResposta::recupera(int prazoSegundos, const Andamento &andamento,
                                                                const Desistencia &desistiu)
{
    QElapsedTimer relogio;
    relogio.start();
    const qint64 prazoMs = qint64(prazoSegundos) * 1000;
    const auto desistido = [&desistiu] { return desistiu && desistiu(); };
    for (int tentativa = 1; relogio.elapsed() < prazoMs && !desistido(); ++tentativa) {
        const qint64 inicio = relogio.elapsed();
        andamento(tentativa, int((prazoMs - inicio + 999) / 1000));
        switch (le(m_consulta(m_sessao))) {
        case Leitura::Recuperada:
            return Desfecho::Recuperada;
        case Leitura::NaoEmitida:
            return Desfecho::NaoEmitida;
        case Leitura::Indecisa:
            return Desfecho::Desconhecida;
        case Leitura::TentarDeNovo:
            break;
        }
        // A pausa em fatias curtas: a desistência vale logo, não só na próxima tentativa.
        const qint64 fimDaPausa = qMin(inicio + intervaloMs, prazoMs);
        for (qint64 resta = fimDaPausa - relogio.elapsed(); resta > 0 && !desistido();
             resta = fimDaPausa - relogio.elapsed())
            QThread::msleep(ulong(qMin(fatiaDaPausaMs, resta)));
    }
    return Desfecho::Desconhecida;
}

// Só a resposta da própria sessão, da família da operação e, na venda, com o CF-e da venda enviada,
// é a resposta perdida; o "Sessão não existe" só garante que nada foi emitido com o último CF-e
// igual ao de antes do envio. A resposta de outra função na mesma sessão não decide: não se sabe o
// que um equipamento faz com uma sessão repetida.
RecuperacaoDaResposta::Leitura RecuperacaoDaResposta::le(const QString &resposta)
{
    if (resposta.isEmpty())
        return Leitura::TentarDeNovo;
    const LeitorDaResposta lida(resposta);
    bool numero = false;
    const int sessao = lida.campo(LeitorDaResposta::Sessao).toInt(&numero, 10);
    if (numero && sessao == m_sessao && lida.codigo().size() == 5 && lida.familia() == m_familia) {
        if (!ehAVendaEnviada(lida)) {
            m_motivo = QStringLiteral("a resposta guardada da sessão %1 é de outra venda (caixa, itens ou pagamentos "
                                      "diferentes da enviada)")
                           .arg(m_sessao);
            return Leitura::Indecisa;
        }
        m_resposta = resposta;
        return Leitura::Recuperada;
    }
    if (lida.sessaoDesconhecida())
        return semASessao();
    if (lida.emProcessamento())
        return Leitura::TentarDeNovo;
    m_respostaIndecisa = lida.resumo();
    return Leitura::Indecisa;
}

// O equipamento não conhece a sessão: ou nada foi emitido, ou ele já a esqueceu (guarda só as
// recentes). O último CF-e do estado, antes do envio e agora, separa os dois.
RecuperacaoDaResposta::Leitura RecuperacaoDaResposta::semASessao()
{
    const std::optional<QString> antes = ultimoCFe(m_estadoAntes);
    if (!antes || !m_consultaDoEstado) {
        m_motivo = QStringLiteral("o equipamento não conhece a sessão %1, mas pode só não guardá-la mais, e o último "
                                  "CF-e de antes do envio não foi lido")
                       .arg(m_sessao);
        return Leitura::Indecisa;
    }
    const std::optional<QString> agora = ultimoCFe(m_consultaDoEstado());
    if (!agora)
        return Leitura::TentarDeNovo;
    if (*agora == *antes)
        return Leitura::NaoEmitida;
    m_motivo = QStringLiteral("o equipamento não guarda mais a sessão %1 e emitiu CF-e depois do envio (o último é %2)")
                   .arg(m_sessao)
                   .arg(*agora);
    return Leitura::Indecisa;
}

std::optional<QString> RecuperacaoDaResposta::ultimoCFe(const QString &estado)
{
    const LeitorDaResposta lida(estado);
    if (lida.familia() != QLatin1String("10") || !lida.aceita())
        return std::nullopt;
    return lida.campo(LeitorDaResposta::UltimoCFe);
}

// Sem a venda enviada, ou numa resposta sem CF-e (uma recusa guardada), não há o que comparar.
bool RecuperacaoDaResposta::ehAVendaEnviada(const LeitorDaResposta &lida) const
{
    const QString arquivo = lida.campo(LeitorDaResposta::ArquivoCFe);
    if (m_vendaEnviada.isEmpty() || arquivo.isEmpty())
        return true;
    const QStringList enviada = conteudoDaVenda(m_vendaEnviada);
    const QStringList emitida = conteudoDaVenda(QString::fromUtf8(QByteArray::fromBase64(arquivo.toLatin1())));
    return !emitida.isEmpty() && emitida == enviada;
}

QString RecuperacaoDaResposta::operacao() const
{
    return m_familia == QLatin1String("07") ? QStringLiteral("o cancelamento") : QStringLiteral("a venda");
}

QString RecuperacaoDaResposta::explicacao(Desfecho desfecho) const
{
    switch (desfecho) {
    case Desfecho::Recuperada:
        return QStringLiteral("Resposta da sessão %1 recuperada do equipamento.").arg(m_sessao);
    case Desfecho::NaoEmitida:
        return QStringLiteral("%1 não foi %2: o equipamento não conhece a sessão %3. É seguro enviar de novo.")
            .arg(m_familia == QLatin1String("07") ? QStringLiteral("O cancelamento") : QStringLiteral("A venda"),
                 m_familia == QLatin1String("07") ? QStringLiteral("feito") : QStringLiteral("emitida"))
            .arg(m_sessao);
    case Desfecho::Desconhecida:
        break;
    }
    const QString porque = m_motivo.isEmpty()
                               ? QStringLiteral("o equipamento não respondeu sobre %1 da sessão %2").arg(operacao()).arg(m_sessao)
                               : m_motivo;
    QString texto = QStringLiteral("Resultado desconhecido: %1. Não envie de novo antes de conferir com: zunda-cli sessao %2 "
                                   "e o último CF-e em zunda-cli status")
                        .arg(porque)
                        .arg(m_sessao);
    if (!m_respostaIndecisa.isEmpty())
        texto += QStringLiteral(" (o equipamento respondeu %1)").arg(m_respostaIndecisa);
    return texto;
}

QString RecuperacaoDaResposta::textoDoAndamento(int tentativa, int segundosRestantes) const
{
    return QStringLiteral("Sem resposta para %1 da sessão %2; consultando o equipamento "
                          "(tentativa %3, até mais %4 s)")
        .arg(operacao())
        .arg(m_sessao)
        .arg(tentativa)
        .arg(segundosRestantes);
}

QString RecuperacaoDaResposta::nomeDoDesfecho(Desfecho desfecho)
{
    switch (desfecho) {
    case Desfecho::Recuperada: return QStringLiteral("recuperada");
    case Desfecho::NaoEmitida: return QStringLiteral("naoEmitida");
    case Desfecho::Desconhecida: break;
    }
    return QStringLiteral("desconhecida");
}
