#ifndef RECUPERACAODARESPOSTA_H
#define RECUPERACAODARESPOSTA_H

#include <QString>

class LeitorDaResposta;

#include <functional>
#include <optional>

// A venda ou o cancelamento que volta sem resposta pode ter sido emitido: a resposta se perde num
// cabo puxado, numa ponte reiniciada, num tempo limite. O equipamento guarda a resposta das
// sessões recentes; esta classe pergunta por ela (ConsultarNumeroSessao, cada vez numa sessão nova)
// até ter um desfecho ou acabar o prazo, enquanto a cadeia volta.
class RecuperacaoDaResposta
{
public:
    enum class Desfecho {
        Recuperada,     // a resposta guardada da sessão é a da operação
        NaoEmitida,     // o equipamento não conhece a sessão e nenhum CF-e saiu desde o envio
        Desconhecida,   // sem resposta no prazo, ou uma resposta que não decide
    };

    static constexpr int prazoPadraoSegundos = 120;

    // Faz a consulta da sessão dada e devolve o texto da resposta (vazio sem resposta).
    using Consulta = std::function<QString(int sessaoConsultada)>;
    // Antes de cada tentativa: o número dela (de 1) e os segundos que restam do prazo.
    using Andamento = std::function<void(int tentativa, int segundosRestantes)>;
    // Verdadeiro quando quem opera desistiu de esperar.
    using Desistencia = std::function<bool()>;
    // A resposta de ConsultarStatusOperacional agora (vazia sem resposta).
    using ConsultaDoEstado = std::function<QString()>;

    // `familia`: os dois algarismos do código de retorno da operação ("06" venda, "07" cancelamento).
    RecuperacaoDaResposta(int sessao, const QString &familia, Consulta consulta);

    // O equipamento guarda só as sessões recentes: com outros caixas chamando, o "sessão não
    // existe" pode ser de uma sessão já esquecida. Só diz que nada foi emitido quando o último CF-e
    // do estado lido antes do envio é o mesmo de agora; sem isto, o desfecho é desconhecido.
    void defineEstadoAntes(const QString &estadoAntes, ConsultaDoEstado consultaDoEstado);
    // Os dados da venda enviada: a resposta guardada só é desta venda se o CF-e dela traz o mesmo
    // caixa, os mesmos itens e os mesmos pagamentos (outro usuário pode ter usado o mesmo número).
    void defineVendaEnviada(const QString &dadosVenda) { m_vendaEnviada = dadosVenda; }

    // Repete a consulta até um desfecho, até o prazo ou até a desistência (o resultado fica
    // desconhecido); uma tentativa em curso termina no tempo limite da biblioteca do driver.
    Desfecho recupera(int prazoSegundos, const Andamento &andamento, const Desistencia &desistiu = {});

    // A resposta guardada da sessão, quando recuperada.
    QString resposta() const { return m_resposta; }
    // O que dizer a quem operava, em português, para cada desfecho que não é a resposta recuperada.
    QString explicacao(Desfecho desfecho) const;
    // A linha de andamento enquanto as tentativas seguem.
    QString textoDoAndamento(int tentativa, int segundosRestantes) const;

    static QString nomeDoDesfecho(Desfecho desfecho);

private:
    enum class Leitura { Recuperada, NaoEmitida, Indecisa, TentarDeNovo };
    Leitura le(const QString &resposta);
    Leitura semASessao();
    static std::optional<QString> ultimoCFe(const QString &estado);
    bool ehAVendaEnviada(const LeitorDaResposta &lida) const;
    QString operacao() const;

    int m_sessao;
    QString m_familia;
    Consulta m_consulta;
    QString m_resposta;
    QString m_respostaIndecisa;
    QString m_estadoAntes;
    ConsultaDoEstado m_consultaDoEstado;
    QString m_vendaEnviada;
    // Por que o desfecho ficou desconhecido, quando o equipamento respondeu.
    QString m_motivo;
};

#endif
