#ifndef LEITORDARESPOSTA_H
#define LEITORDARESPOSTA_H

#include <QString>
#include <QStringList>

// Uma resposta do equipamento lida campo a campo ("|" separa os campos, sem escape). Um só lugar
// decide o que é aceite, onde está o código de rejeição e a mensagem, e a posição de cada campo.
class LeitorDaResposta
{
public:
    // Posições contadas de 1, comuns a todas as famílias.
    enum Posicao { Sessao = 1, CodigoDeRetorno = 2, CodigoDeRejeicao = 3, Anexo = 6 };
    // Venda e cancelamento (famílias 06 e 07), depois do CCCC, da mensagem e da Sefaz.
    enum PosicaoDaVenda {
        ArquivoCFe = 7,
        TimeStamp = 8,
        ChaveConsulta = 9,
        ValorTotal = 10,
        CpfCnpj = 11,
        AssinaturaQrCode = 12,
        CamposDaVenda = 12,
    };
    // Estado operacional (família 10): as 28 do SAT e as do estado estendido do MF-e.
    enum PosicaoDoEstado {
        MemoriaTotal = 16,
        MemoriaUsada = 17,
        DataHoraAtual = 18,
        UltimoCFe = 21,
        ListaInicial = 22,
        UltimaTransmissao = 24,
        UltimaComunicacao = 25,
        EmissaoDoCertificado = 26,
        VencimentoDoCertificado = 27,
        EstadoDeOperacao = 28,
        CamposDoSat = 28,
        TipoDeAmbiente = 29,
        Uf = 30,
        NivelDaBateria = 31,
        Alimentacao = 32,
        Violacao = 44,
        Impacto = 45,
        HoraDoGps = 50,
        HoraDoLbs = 53,
        CfePendentes = 58,
    };

    // As famílias (os dois primeiros algarismos do código) pelas quais os outros decidem algo.
    static QString familiaDaVenda() { return QStringLiteral("06"); }
    static QString familiaDoCancelamento() { return QStringLiteral("07"); }
    static QString familiaDaConsultaDeSessao() { return QStringLiteral("11"); }

    explicit LeitorDaResposta(const QString &texto);

    const QString &texto() const { return m_texto; }
    const QStringList &campos() const { return m_campos; }
    // Campo n, contado de 1; vazio quando a resposta tem menos campos.
    QString campo(int n) const;
    QString codigo() const { return campo(CodigoDeRetorno); }
    // Os dois primeiros algarismos do código: a função que respondeu.
    QString familia() const { return codigo().left(2); }
    // O driver que falha antes do equipamento responde com um texto seu, sem nenhum "|".
    bool textoDoDriver() const { return !m_texto.isEmpty() && m_campos.size() < 2; }

    bool aceita() const;
    // 04006: a ativação com certificado ICP-Brasil criou o pedido de certificado; aceita, mas o
    // equipamento ainda não está ativado.
    bool csrCriado() const;
    // O CCCC da vinculação, da venda e do cancelamento; vazio nas outras famílias e quando falta.
    QString codigoDeRejeicao() const;
    // Um CCCC diferente de "0000".
    bool rejeitada() const;
    // 06010 ou 07007: o documento de venda ou de cancelamento recusado, com o CCCC.
    bool recusaDeConteudo() const;
    // Sem nenhum "|": vazia ou o texto do driver.
    bool semCampos() const { return m_campos.size() < 2; }
    // O texto do driver é a sua própria mensagem.
    QString mensagem() const { return textoDoDriver() ? m_texto : campo(posicaoDaMensagem()); }
    QString codigoDaSefaz() const { return campo(posicaoDaMensagem() + 1); }
    QString mensagemDaSefaz() const { return campo(posicaoDaMensagem() + 2); }
    int posicaoDaMensagem() const;

    // 11003: o equipamento não conhece a sessão consultada (nunca a viu, ou não a guarda mais).
    bool sessaoDesconhecida() const;
    // xx098: o equipamento está processando outra chamada; a resposta vem depois.
    bool emProcessamento() const;
    // O código e a mensagem, para contar a quem opera uma resposta que não decide.
    QString resumo() const;

    // Sucesso é xx000, e o 04006.
    static bool ehSucesso(const QString &codigo);

private:
    QString m_texto;
    QStringList m_campos;
};

#endif
