#include "RecuperacaoDaResposta.h"

#include "LeitorDaResposta.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

namespace {

// Uma tentativa por segundo, no máximo: a recusa de conexão volta na hora.
constexpr qint64 intervaloMs = 1000;
constexpr qint64 fatiaDaPausaMs = 50;
const QString sessaoInexistente = QStringLiteral("11003");
// "Equipamento em processamento": a resposta vem depois, tenta de novo.
const QString ocupado = QStringLiteral("098");

} // namespace

RecuperacaoDaResposta::RecuperacaoDaResposta(int sessao, const QString &familia, Consulta consulta)
    : m_sessao(sessao)
    , m_familia(familia)
    , m_consulta(std::move(consulta))
{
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

// Só a resposta da própria sessão, da família da operação, é a resposta perdida; só o "Sessão não
// existe" garante que nada foi emitido. A resposta de outra função na mesma sessão não decide:
// não se sabe o que um equipamento faz com uma sessão repetida.
RecuperacaoDaResposta::Leitura RecuperacaoDaResposta::le(const QString &resposta)
{
    if (resposta.isEmpty())
        return Leitura::TentarDeNovo;
    const LeitorDaResposta lida(resposta);
    const QString codigo = lida.codigo();
    bool numero = false;
    const int sessao = lida.campo(LeitorDaResposta::Sessao).toInt(&numero, 10);
    if (numero && sessao == m_sessao && codigo.size() == 5 && lida.familia() == m_familia) {
        m_resposta = resposta;
        return Leitura::Recuperada;
    }
    if (codigo == sessaoInexistente)
        return Leitura::NaoEmitida;
    if (codigo.size() == 5 && codigo.endsWith(ocupado))
        return Leitura::TentarDeNovo;
    m_respostaIndecisa = lida.campos().mid(1, 3).join(QStringLiteral(" - "));
    return Leitura::Indecisa;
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
    QString texto = QStringLiteral("Resultado desconhecido: o equipamento não respondeu sobre %1 da sessão %2. "
                                   "Não envie de novo antes de conferir com: zunda-cli sessao %2")
                        .arg(operacao())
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
