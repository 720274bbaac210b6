// Alvo de fuzzing do codec: bytes quaisquer, entregues em pedaços de tamanhos quaisquer.
// O primeiro byte da entrada escolhe como o resto é fatiado. Confere que:
// - fatiar de outro jeito não muda nenhum resultado (nem onde cada mensagem termina);
// - um reconhecedor já usado dá o mesmo que um novo sobre os bytes de cada mensagem;
// - toda mensagem pronta, serializada de novo, volta igual (código, origem, cabeçalhos, corpo);
// - comprimir e descomprimir devolve o corpo (só na primeira mensagem pronta: a compressão de
//   uma vez da zlib monta o estado inteiro a cada chamada e dominaria o tempo de cada entrada);
// - depois do lixo, se nenhum cabeçalho ficou aberto (nem uma linha mágica inteira desde o último
//   resultado), uma mensagem bem formada é sempre achada, mesmo com a linha mágica pela metade.
#include "Message.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using pbs::Message;

namespace {

struct Ocorrencia
{
    Message::ParseResult resultado;
    int fim;
    Message mensagem;
};

void exige(bool condicao)
{
    if (!condicao)
        std::abort();
}

bool mesmaMensagem(const Message &a, const Message &b)
{
    return a.code() == b.code() && a.source() == b.source() && a.headers() == b.headers()
           && a.content() == b.content();
}

// Alimenta o parser em pedaços e anota cada resultado diferente de InProgress com a posição
// absoluta em que terminou.
class Fatiador
{
public:
    explicit Fatiador(quint8 semente) : estado(semente * 2654435761u + 1), maximo(1u << (semente % 11)) {}

    int proximoTamanho()
    {
        estado ^= estado << 13;
        estado ^= estado >> 17;
        estado ^= estado << 5;
        return int(1 + estado % maximo);
    }

private:
    quint32 estado;
    quint32 maximo;
};

std::vector<Ocorrencia> le(Message &parser, const char *dados, int tamanho, Fatiador *fatiador)
{
    std::vector<Ocorrencia> ocorrencias;
    int inicioDoPedaco = 0;
    while (inicioDoPedaco < tamanho) {
        const int fimDoPedaco = fatiador ? std::min(tamanho, inicioDoPedaco + fatiador->proximoTamanho()) : tamanho;
        int posicao = inicioDoPedaco;
        while (posicao < fimDoPedaco) {
            const auto resultado = parser.parse(dados + posicao, fimDoPedaco - posicao, &posicao);
            if (resultado != Message::InProgress)
                ocorrencias.push_back({resultado, posicao, parser});
        }
        inicioDoPedaco = fimDoPedaco;
    }
    return ocorrencias;
}

// Depois de cada resultado o reconhecedor recomeça; o que ficou da mensagem anterior (cabeçalhos,
// corpo) não pode influir na seguinte.
void confereContraReconhecedorNovo(const char *dados, const std::vector<Ocorrencia> &ocorrencias)
{
    int inicio = 0;
    for (const Ocorrencia &ocorrencia : ocorrencias) {
        Message novo;
        int consumidos = 0;
        exige(novo.parse(dados + inicio, ocorrencia.fim - inicio, &consumidos) == ocorrencia.resultado);
        exige(consumidos == ocorrencia.fim - inicio);
        exige(ocorrencia.resultado != Message::MessageReady || mesmaMensagem(novo, ocorrencia.mensagem));
        inicio = ocorrencia.fim;
    }
}

void confereReserializacao(Message mensagem)
{
    const QByteArray bytes = mensagem.serialize();
    const int tamanhoDoCabecalho = bytes.size() - mensagem.content().size();
    Message devolta;
    int consumidos = 0;
    const auto resultado = devolta.parse(bytes.constData(), bytes.size(), &consumidos);
    // Nomes repetidos somem e "edc-type"/"edc-word" são reescritos: o cabeçalho pode crescer
    // além do limite, e aí a recusa é o comportamento certo.
    if (tamanhoDoCabecalho > 4097) {
        exige(resultado == Message::SyntaxError);
        return;
    }
    exige(resultado == Message::MessageReady && consumidos == bytes.size());
    exige(mesmaMensagem(devolta, mensagem));
}

void confereCompressao(Message mensagem)
{
    if (mensagem.header("content-type") == "z-compressed") {
        mensagem.uncompress();
        return;
    }
    const QByteArray original = mensagem.content();
    if (mensagem.compress() != 0)
        return;
    exige(mensagem.uncompress() == 0 && mensagem.content() == original);
}

void confereMensagemDepoisDoLixo(Message &parser, const QByteArray &depoisDoUltimoResultado)
{
    if (depoisDoUltimoResultado.contains("smx\r\n"))
        return;
    static const QByteArray exemplo = [] {
        Message m;
        m.setCode("ConsultarSAT");
        m.setSource("4");
        m.setContent("abc");
        return m.serialize();
    }();
    int consumidos = 0;
    exige(parser.parse(exemplo.constData(), exemplo.size(), &consumidos) == Message::MessageReady);
    exige(consumidos == exemplo.size() && parser.code() == "ConsultarSAT" && parser.content() == "abc");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho < 1 || tamanho > 1 << 20)
        return 0;
    const char *resto = reinterpret_cast<const char *>(dados + 1);
    const int tamanhoDoResto = int(tamanho - 1);

    Message inteiro;
    const auto referencia = le(inteiro, resto, tamanhoDoResto, nullptr);
    Message fatiado;
    Fatiador fatiador(dados[0]);
    const auto ocorrencias = le(fatiado, resto, tamanhoDoResto, &fatiador);

    confereContraReconhecedorNovo(resto, referencia);
    exige(ocorrencias.size() == referencia.size() && inteiro.isIdle() == fatiado.isIdle());
    bool comprimiu = false;
    for (size_t i = 0; i < ocorrencias.size(); ++i) {
        exige(ocorrencias[i].resultado == referencia[i].resultado && ocorrencias[i].fim == referencia[i].fim);
        if (ocorrencias[i].resultado != Message::MessageReady)
            continue;
        exige(mesmaMensagem(ocorrencias[i].mensagem, referencia[i].mensagem));
        confereReserializacao(ocorrencias[i].mensagem);
        if (!comprimiu)
            confereCompressao(ocorrencias[i].mensagem);
        comprimiu = true;
    }
    const int fimDoUltimo = ocorrencias.empty() ? 0 : ocorrencias.back().fim;
    confereMensagemDepoisDoLixo(fatiado, QByteArray::fromRawData(resto + fimDoUltimo, tamanhoDoResto - fimDoUltimo));
    return 0;
}
