#ifndef MESSAGE_H
#define MESSAGE_H

#include <QByteArray>
#include <QMap>
#include <QMetaType>

namespace pbs {

// Mensagem do protocolo entre o driver, o serviço e o equipamento: linhas de cabeçalho em texto,
// corpo binário e CRC-16 do corpo. É um tipo de valor: monta e serializa mensagens e também as
// reconhece aos pedaços num fluxo de bytes, ressincronizando sozinha depois de lixo ou erro.
// Sem trava: um objeto é usado por uma thread de cada vez; entre threads vão cópias.
class Message
{
public:
    enum ParseResult { InProgress = 0, MessageReady = 1, SyntaxError = 2, ChecksumError = 3 };

    Message();

    QByteArray code() const;
    QByteArray source() const;
    void setCode(const QByteArray &code);
    void setSource(const QByteArray &source);

    // Valor do cabeçalho, ou vazio quando a mensagem não o tem.
    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
    void removeHeader(const QByteArray &name);
    // Em ordem de bytes dos nomes, como saem na serialização.
    const QMap<QByteArray, QByteArray> &headers() const;

    const QByteArray &content() const;
    // Troca o corpo e acerta "content-type" e "content-size".
    void setContent(const QByteArray &content);

    // Calcula o CRC do corpo, grava "edc-type" e "edc-word" e devolve os bytes da mensagem.
    QByteArray serialize();

    // Consome bytes até acabar a entrada ou fechar uma mensagem (pronta ou com erro); soma em
    // *consumed quantos tomou, para o chamador continuar dali. Uma mensagem pode chegar em
    // quantos pedaços for; depois de MessageReady ela fica legível aqui até o próximo cabeçalho.
    ParseResult parse(const char *data, int length, int *consumed = nullptr);
    static const char *resultText(int result);
    // Verdadeiro enquanto nenhuma mensagem está pela metade na recepção.
    bool isIdle() const;
    // Verdadeiro com o cabeçalho aceito e o corpo ainda chegando.
    bool isReceivingBody() const { return estado == Corpo; }
    // Um corpo grande é reservado aos poucos, conforme chega; isto reserva de uma vez o tamanho
    // declarado (quem lê o fluxo decide quando ele cabe).
    void reserveBody();

    // A conexão do serviço de onde veio o pedido desta mensagem. Só vale dentro do processo: não
    // é cabeçalho, e a serialização e o reconhecimento não o tocam.
    const QByteArray &marcaDaConexao() const { return conexaoDoPedido; }
    void defineMarcaDaConexao(const QByteArray &marca) { conexaoDoPedido = marca; }

    bool isCompressed() const;
    // Comprimem ou descomprimem o corpo com zlib; 0 é sucesso, -100 tipo de conteúdo errado,
    // os demais são códigos da zlib. Em caso de falha a mensagem não muda.
    int compress();
    int uncompress();

private:
    // Estados do reconhecimento: os cinco primeiros esperam cada byte da linha mágica "smx\r\n".
    enum Estado {
        AguardandoMensagem = 1,
        MagicoM,
        MagicoX,
        MagicoCR,
        MagicoLF,
        LinhaDoCabecalho,
        AposCR,
        Corpo
    };

    // Bytes crus do cabeçalho em recepção. Cópias e atribuições não os levam: só se copiam
    // mensagens completas.
    struct CabecalhoEmRecepcao
    {
        QByteArray bytes;
        CabecalhoEmRecepcao() = default;
        CabecalhoEmRecepcao(const CabecalhoEmRecepcao &) {}
        CabecalhoEmRecepcao &operator=(const CabecalhoEmRecepcao &);
    };

    const char *avancaNoMagico(const char *p, const char *fim);
    ParseResult leCabecalho(const char *&p, const char *fim);
    ParseResult leCorpo(const char *&p, const char *fim);
    ParseResult concluiCabecalho();
    bool interpretaCabecalho();
    void preparaCorpo();
    void acumulaCabecalho(const char *p, int n);
    void reinicia();

    QByteArray codigo;
    QByteArray origem;
    QMap<QByteArray, QByteArray> cabecalhos;
    QByteArray conteudo;
    QByteArray conexaoDoPedido;

    Estado estado = AguardandoMensagem;
    int bytesDoCabecalho = 0;
    int paresCrLf = 0;
    quint32 tamanhoEsperado = 0;
    qint64 palavraEsperada = 0;
    quint16 crcDoCorpo = 0;
    CabecalhoEmRecepcao cabecalhoEmRecepcao;
};

} // namespace pbs

Q_DECLARE_METATYPE(pbs::Message)

#endif
