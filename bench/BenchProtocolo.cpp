// Codec das mensagens: CRC, recepção e serialização, cada um ao lado da sua base.
#include "Crc16Ccitt.h"
#include "Message.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>

using pbs::Crc16Ccitt;
using pbs::Message;

namespace {

// Fixed seed 7, so every call with the same size yields the same bytes: a 64 KiB buffer equals the
// first 64 KiB of the 1 MiB one. Each char keeps the low 8 bits of a 32-bit draw, and since every
// byte is overwritten the buffer can start uninitialized.
QByteArray bytesAleatorios(int tamanho)
{
    std::mt19937 gerador(7);
    QByteArray bytes(tamanho, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(gerador());
    return bytes;
}

const QByteArray &umMiB()
{
    // Built once, on first use, and shared by every CRC measurement: 1 << 20 = 1,048,576 bytes.
    static const QByteArray bytes = bytesAleatorios(1 << 20);
    return bytes;
}

// O cálculo da definição, um byte por consulta: mostra o que o fatiamento e o dobramento ganham.
quint16 crcUmBytePorVez(const char *dados, size_t tamanho)
{
    // Each entry b is the register after eight MSB-first shifts of b << 8 with polynomial 0x1021.
    // For b = 1: 0x0100 reaches 0x8000 after seven shifts, and the eighth gives 0x10000 ^ 0x1021,
    // which truncates to 0x1021.
    static const auto tabela = [] {
        std::array<quint16, 256> t{};
        for (unsigned b = 0; b < 256; ++b) {
            unsigned crc = b << 8;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
            t[b] = quint16(crc);
        }
        return t;
    }();
    // Starts at 0 with no final XOR. Each byte is XORed with the register's high byte to pick a
    // table entry, and the register's low byte moves up.
    quint16 crc = 0;
    for (size_t i = 0; i < tamanho; ++i)
        crc = quint16((crc << 8) ^ tabela[(quint8(dados[i]) ^ (crc >> 8)) & 0xFF]);
    return crc;
}

// Runs the whole buffer through the function once per iteration. DoNotOptimize keeps the unused
// result from being dropped, and the byte count lets the library report throughput.
template<typename Funcao>
void mede(benchmark::State &state, const QByteArray &bytes, Funcao funcao)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(funcao(bytes.constData(), size_t(bytes.size())));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void CRC_crc32DaZlib_1MiB(benchmark::State &state)
{
    mede(state, umMiB(), [](const char *d, size_t n) {
        return crc32(0, reinterpret_cast<const Bytef *>(d), uInt(n));
    });
}

void CRC_crc16ccitt_1MiB(benchmark::State &state)
{
    mede(state, umMiB(), pbs::crc16ccitt);
}

void CRC_portavel_1MiB(benchmark::State &state)
{
    mede(state, umMiB(), [](const char *d, size_t n) { return Crc16Ccitt::portavel(0, d, n, nullptr); });
}

void CRC_umBytePorVez_1MiB(benchmark::State &state)
{
    mede(state, umMiB(), crcUmBytePorVez);
}

// Same code, source and header in every message, so streams differ only in their bodies.
Message mensagemCom(const QByteArray &corpo)
{
    Message m;
    m.setCode("EnviarDadosVenda");
    m.setSource("4");
    m.setHeader("drs-version", "01.05.00");
    m.setContent(corpo);
    return m;
}

// Um fluxo de mensagens seguidas, como chega do driver ou do equipamento, e onde cada corpo
// começa dentro dele.
struct Fluxo
{
    QByteArray bytes;
    QVector<QPair<int, int>> corpos;
    qint64 bytesDeCorpo = 0;
};

// Seed 11. A maximum above 64 makes every body exactly that size; otherwise sizes are drawn from 1
// to the maximum. So fluxoDe(1000, 64) gives 1–64 byte bodies, and fluxoDe(16, 65536) gives
// sixteen 65536-byte ones.
Fluxo fluxoDe(int mensagens, int tamanhoMaximoDoCorpo)
{
    std::mt19937 gerador(11);
    Fluxo fluxo;
    for (int i = 0; i < mensagens; ++i) {
        const int tamanho = tamanhoMaximoDoCorpo > 64 ? tamanhoMaximoDoCorpo : 1 + int(gerador() % tamanhoMaximoDoCorpo);
        const QByteArray corpo = bytesAleatorios(tamanho);
        const QByteArray bytes = mensagemCom(corpo).serialize();
        // Offset of the body within the stream, taking the body to be the last corpo.size() bytes
        // of the serialized message.
        fluxo.corpos.append({fluxo.bytes.size() + bytes.size() - corpo.size(), corpo.size()});
        fluxo.bytes += bytes;
        fluxo.bytesDeCorpo += corpo.size();
    }
    return fluxo;
}

const Fluxo &fluxoDeCorpos64KiB()
{
    static const Fluxo fluxo = fluxoDe(16, 64 * 1024);
    return fluxo;
}

const Fluxo &fluxoDeMensagensPequenas()
{
    static const Fluxo fluxo = fluxoDe(1000, 64);
    return fluxo;
}

// Recebe o fluxo inteiro como um só bloco, tomando as mensagens uma a uma.
void recebe(benchmark::State &state, const Fluxo &fluxo)
{
    // One parser is reused for every message and pass. The inner loop ends only because parse
    // moves posicao past each message it consumes.
    Message parser;
    for (auto _ : state) {
        int posicao = 0;
        while (posicao < fluxo.bytes.size()) {
            if (parser.parse(fluxo.bytes.constData() + posicao, fluxo.bytes.size() - posicao, &posicao)
                != Message::MessageReady)
                state.SkipWithError("mensagem recusada");
            benchmark::DoNotOptimize(parser.content().constData());
        }
    }
    // Items are messages and bytes are body bytes only, the same counts crcDosCorpos reports, so
    // the two compare directly.
    state.SetItemsProcessed(state.iterations() * fluxo.corpos.size());
    state.SetBytesProcessed(state.iterations() * fluxo.bytesDeCorpo);
}

void crcDosCorpos(benchmark::State &state, const Fluxo &fluxo)
{
    // Checksums exactly the body ranges recorded by fluxoDe, without any framing.
    for (auto _ : state)
        for (const auto &corpo : fluxo.corpos)
            benchmark::DoNotOptimize(pbs::crc16ccitt(fluxo.bytes.constData() + corpo.first, size_t(corpo.second)));
    state.SetItemsProcessed(state.iterations() * fluxo.corpos.size());
    state.SetBytesProcessed(state.iterations() * fluxo.bytesDeCorpo);
}

void PARSE_corpos64KiB(benchmark::State &state)
{
    recebe(state, fluxoDeCorpos64KiB());
}

void PARSE_crcDosMesmosCorpos64KiB(benchmark::State &state)
{
    crcDosCorpos(state, fluxoDeCorpos64KiB());
}

void PARSE_mensagensPequenas(benchmark::State &state)
{
    recebe(state, fluxoDeMensagensPequenas());
}

// Base das mensagens pequenas: só copiar o mesmo fluxo, sem olhar os bytes.
void PARSE_memcpyDoMesmoFluxoPequeno(benchmark::State &state)
{
    const Fluxo &fluxo = fluxoDeMensagensPequenas();
    // Allocated once, so the loop times only the copy. ClobberMemory keeps the copy from being
    // elided.
    QByteArray destino(fluxo.bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(destino.data(), fluxo.bytes.constData(), size_t(fluxo.bytes.size()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * fluxo.corpos.size());
}

const QByteArray &corpo64KiB()
{
    static const QByteArray corpo = bytesAleatorios(64 * 1024);
    return corpo;
}

// Cada volta monta o corpo de novo: o serialize não tem como reaproveitar nada da anterior.
void SERIALIZE_64KiB(benchmark::State &state)
{
    // Built once; each iteration only replaces the content before serializing.
    Message m = mensagemCom(corpo64KiB());
    for (auto _ : state) {
        m.setContent(corpo64KiB());
        benchmark::DoNotOptimize(m.serialize().constData());
    }
    // Counts body bytes only, matching the CRC base that follows.
    state.SetBytesProcessed(state.iterations() * corpo64KiB().size());
}

void SERIALIZE_crcDoMesmoCorpo64KiB(benchmark::State &state)
{
    mede(state, corpo64KiB(), pbs::crc16ccitt);
}

} // namespace

// Registration order is run order, so each base runs right beside its measurement.
BENCHMARK(CRC_crc32DaZlib_1MiB);
BENCHMARK(CRC_crc16ccitt_1MiB);
BENCHMARK(CRC_portavel_1MiB);
BENCHMARK(CRC_umBytePorVez_1MiB);
BENCHMARK(PARSE_crcDosMesmosCorpos64KiB);
BENCHMARK(PARSE_corpos64KiB);
BENCHMARK(SERIALIZE_crcDoMesmoCorpo64KiB);
BENCHMARK(SERIALIZE_64KiB);
BENCHMARK(PARSE_memcpyDoMesmoFluxoPequeno);
BENCHMARK(PARSE_mensagensPequenas);

BENCHMARK_MAIN();
