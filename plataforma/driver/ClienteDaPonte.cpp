#include "ClienteDaPonte.h"

#include "ArgumentosDaChamada.h"
#include "ConexaoComAPonte.h"
#include "ConfiguracaoDaPonte.h"
#include "Message.h"
#include "PercorreMensagens.h"
#include "TravaEntreProcessos.h"

#include <algorithm>
#include <mutex>

namespace {

// A trava de arquivo também separa as threads; o mutex as enfileira sem abrir o arquivo a cada
// tentativa e vale mesmo quando o arquivo não abre.
std::timed_mutex &vezNoProcesso()
{
    static std::timed_mutex mutex;
    return mutex;
}

constexpr qint64 maiorSessao = 999999;

// A sessão como o equipamento a ecoa: fora de 0 a 999999 ele responde com a sessão 000000.
qint64 sessaoEcoada(const QByteArray &argumento)
{
    bool numero = false;
    const qint64 sessao = argumento.toLongLong(&numero);
    return numero && sessao >= 0 && sessao <= maiorSessao ? sessao : 0;
}

bool ecoaUmaDas(const QByteArray &corpo, const QVector<qint64> &sessoes)
{
    const QByteArray primeiroCampo = corpo.left(corpo.indexOf('|'));
    const bool soAlgarismos = !primeiroCampo.isEmpty()
        && std::all_of(primeiroCampo.cbegin(), primeiroCampo.cend(), [](char c) { return c >= '0' && c <= '9'; });
    return soAlgarismos && sessoes.contains(primeiroCampo.toLongLong());
}

} // namespace

QByteArray ClienteDaPonte::chama(const QByteArray &codigo, const QList<QByteArray> &argumentos)
{
    const ConfiguracaoDaPonte configuracao = ConfiguracaoDaPonte::doAmbiente(codigo);
    const Prazo prazo = Prazo::daquiA(configuracao.tempoLimiteMs());
    if (!configuracao.valida())
        return QByteArray();
    std::unique_lock<std::timed_mutex> vezDaThread(vezNoProcesso(), std::defer_lock);
    if (!vezDaThread.try_lock_until(prazo.instante()))
        return QByteArray();
    // Conectar não é falar: a vez entre os processos só é pedida com a ponte atendendo, e com o
    // endereço dela já resolvido, que nomeia a trava seja qual for a grafia em SAT_BRIDGE.
    ConexaoComAPonte conexao;
    if (!conexao.conecta(configuracao.host(), configuracao.porta(), prazo))
        return QByteArray();
    TravaEntreProcessos vezDoProcesso(conexao.enderecoDaPonte());
    if (!vezDoProcesso.adquire(prazo) || !conexao.envia(pedido(codigo, argumentos), prazo))
        return QByteArray();
    return aguardaResposta(conexao, codigo, sessoesAceitas(codigo, argumentos), prazo);
}

QByteArray ClienteDaPonte::pedido(const QByteArray &codigo, const QList<QByteArray> &argumentos)
{
    pbs::Message mensagem;
    mensagem.setCode(codigo);
    mensagem.setHeader("drs-version", VERSAO_DO_DRIVER);
    mensagem.setContent(ArgumentosDaChamada::codifica(argumentos));
    return mensagem.serialize();
}

QByteArray ClienteDaPonte::aguardaResposta(ConexaoComAPonte &conexao, const QByteArray &codigo,
                                           const QVector<qint64> &sessoes, const Prazo &prazo)
{
    // Uma só mensagem de recepção: respostas partidas entre leituras se completam nela.
    pbs::Message resposta;
    for (;;) {
        const QByteArray bytes = conexao.recebe(prazo);
        if (bytes.isEmpty())
            return QByteArray();
        bool achou = false;
        percorreMensagensAte(resposta, bytes, 0, [&](pbs::Message::ParseResult resultado) {
            achou = resultado == pbs::Message::MessageReady && ehAResposta(resposta, codigo, sessoes);
            return !achou;
        });
        if (achou)
            return resposta.content();
    }
}

// Uma ponte mais antiga escreve na conexão que falou por último: a resposta atrasada de uma chamada
// que já desistiu chega à chamada seguinte. O código não basta para separá-las; a sessão ecoada
// no primeiro campo, sim. A consulta de sessão devolve a resposta guardada da sessão consultada,
// com o eco dela.
QVector<qint64> ClienteDaPonte::sessoesAceitas(const QByteArray &codigo, const QList<QByteArray> &argumentos)
{
    QVector<qint64> sessoes{sessaoEcoada(argumentos.value(0))};
    if (codigo == "ConsultarNumeroSessao" && argumentos.size() > 2)
        sessoes << sessaoEcoada(argumentos.at(2));
    return sessoes;
}

bool ClienteDaPonte::ehAResposta(pbs::Message &mensagem, const QByteArray &codigo, const QVector<qint64> &sessoes)
{
    // Mensagens de outro código ou de outra sessão (ou corpo comprimido que não abre) não são
    // desta chamada: a espera continua até o prazo, como com as corrompidas.
    if (mensagem.code() != codigo)
        return false;
    if (mensagem.isCompressed() && mensagem.uncompress() != 0)
        return false;
    return ecoaUmaDas(mensagem.content(), sessoes);
}
