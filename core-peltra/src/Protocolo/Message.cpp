#include "Message.h"

#include "Crc16Ccitt.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pbs {

namespace {

// O cabeçalho fica na memória até se completar; passar disso é erro de quem envia.
constexpr int limiteDoCabecalho = 4096;
// O corpo também é acumulado em memória; nenhum par legítimo manda mais que isto.
constexpr qint64 limiteDoCorpo = 20 * 1024 * 1024;
// O que um corpo reserva ao começar; o resto vem conforme chega.
constexpr qint64 reservaInicialDoCorpo = 64 * 1024;
// Tamanho descomprimido que uncompress() aceita alocar.
constexpr qint64 limiteDescomprimido = limiteDoCorpo - 1;
constexpr int tipoDeConteudoErrado = -100;

constexpr char linhaMagica[] = "smx\r\n";
constexpr int tamanhoDaLinhaMagica = sizeof linhaMagica - 1;
constexpr char fimDoCabecalho[] = "\r\n\r\n";
constexpr int tamanhoDoFimDoCabecalho = sizeof fimDoCabecalho - 1;

QByteArray nomeVersion() { return QByteArrayLiteral("version"); }
QByteArray nomeCode() { return QByteArrayLiteral("code"); }
QByteArray nomeSource() { return QByteArrayLiteral("source"); }
QByteArray nomeContentType() { return QByteArrayLiteral("content-type"); }
QByteArray nomeContentSize() { return QByteArrayLiteral("content-size"); }
QByteArray nomeUncompressedSize() { return QByteArrayLiteral("content-uncompressed-size"); }
QByteArray nomeEdcWord() { return QByteArrayLiteral("edc-word"); }

// Sinal opcional e os dígitos do início; sem dígitos vale 0. Satura bem antes de transbordar,
// já que qualquer valor tão grande é recusado por quem lê.
qint64 leDecimal(const char *p, int tamanho)
{
    const char *const fim = p + tamanho;
    const bool negativo = p != fim && *p == '-';
    if (p != fim && (*p == '-' || *p == '+'))
        ++p;
    qint64 lido = 0;
    for (; p != fim && *p >= '0' && *p <= '9'; ++p)
        lido = std::min<qint64>(lido * 10 + (*p - '0'), qint64(1) << 40);
    return negativo ? -lido : lido;
}

// Reescreve o valor no espaço que ele já tem quando possível: mensagens seguidas costumam
// repetir os mesmos cabeçalhos, e assim a recepção não aloca nada.
void reescreve(QByteArray &destino, const char *p, int n)
{
    if (destino.size() == n && std::memcmp(destino.constData(), p, size_t(n)) == 0)
        return;
    destino.resize(n);
    std::memcpy(destino.data(), p, size_t(n));
}

qint64 leDecimal(const QByteArray &texto)
{
    return leDecimal(texto.constData(), texto.size());
}

bool igual(const QByteArray &texto, const char *p, int n)
{
    return texto.size() == n && std::memcmp(texto.constData(), p, size_t(n)) == 0;
}

// Um pedaço do cabeçalho cru, sem cópia.
struct Trecho
{
    const char *p = nullptr;
    int n = 0;
};

template<int tamanho>
bool igual(const Trecho &trecho, const char (&texto)[tamanho])
{
    return trecho.n == tamanho - 1 && std::memcmp(trecho.p, texto, tamanho - 1) == 0;
}

bool soDigitos(const Trecho &trecho)
{
    return trecho.n > 0 && std::all_of(trecho.p, trecho.p + trecho.n, [](char c) { return c >= '0' && c <= '9'; });
}

// Valores dos cabeçalhos que a recepção confere, achados enquanto as linhas são lidas.
struct Obrigatorios
{
    Trecho version, code, source, contentSize, edcWord;

    Trecho *campo(const Trecho &nome)
    {
        if (igual(nome, "code"))
            return &code;
        if (igual(nome, "source"))
            return &source;
        if (igual(nome, "version"))
            return &version;
        if (igual(nome, "content-size"))
            return &contentSize;
        if (igual(nome, "edc-word"))
            return &edcWord;
        return nullptr;
    }
};

// Uma linha por CR LF até a primeira vazia; cada uma "nome:valor", nenhum dos dois vazio, a
// última de um mesmo nome valendo. Enquanto as linhas repetem os nomes do mapa na mesma ordem,
// só os valores são reescritos; na primeira diferença o resto do mapa antigo sai e as demais
// linhas entram por inserção.
bool leLinhas(QMap<QByteArray, QByteArray> &cabecalhos, const char *p, const char *fim, Obrigatorios &obrigatorios)
{
    auto proximo = cabecalhos.begin();
    bool mesmaSequencia = true;
    for (;;) {
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(fim - p)));
        if (!cr)
            return false;
        if (cr == p)
            break;
        const auto *doisPontos = static_cast<const char *>(std::memchr(p, ':', size_t(cr - p)));
        if (!doisPontos || doisPontos == p || doisPontos + 1 == cr)
            return false;
        const Trecho nome{p, int(doisPontos - p)};
        const Trecho valor{doisPontos + 1, int(cr - doisPontos - 1)};
        if (Trecho *campo = obrigatorios.campo(nome))
            *campo = valor;
        if (mesmaSequencia && proximo != cabecalhos.end() && igual(proximo.key(), nome.p, nome.n)) {
            reescreve(proximo.value(), valor.p, valor.n);
            ++proximo;
        } else {
            while (mesmaSequencia && proximo != cabecalhos.end())
                proximo = cabecalhos.erase(proximo);
            mesmaSequencia = false;
            cabecalhos.insert(QByteArray(nome.p, nome.n), QByteArray(valor.p, valor.n));
        }
        p = cr + 2;
    }
    while (mesmaSequencia && proximo != cabecalhos.end())
        proximo = cabecalhos.erase(proximo);
    return true;
}

char *escreve(char *destino, const char *p, int n)
{
    std::memcpy(destino, p, size_t(n));
    return destino + n;
}

} // namespace

Message::CabecalhoEmRecepcao &Message::CabecalhoEmRecepcao::operator=(const CabecalhoEmRecepcao &)
{
    bytes.resize(0);
    return *this;
}

Message::Message()
    : codigo("0"), origem("0")
{
    cabecalhos.insert(nomeVersion(), QByteArrayLiteral("1.0"));
    cabecalhos.insert(nomeCode(), codigo);
    cabecalhos.insert(nomeSource(), origem);
}

QByteArray Message::code() const
{
    return codigo;
}

QByteArray Message::source() const
{
    return origem;
}

void Message::setCode(const QByteArray &code)
{
    codigo = code;
    cabecalhos.insert(nomeCode(), code);
}

void Message::setSource(const QByteArray &source)
{
    origem = source;
    cabecalhos.insert(nomeSource(), source);
}

QByteArray Message::header(const QByteArray &name) const
{
    return cabecalhos.value(name);
}

void Message::setHeader(const QByteArray &name, const QByteArray &value)
{
    cabecalhos.insert(name, value);
}

void Message::removeHeader(const QByteArray &name)
{
    cabecalhos.remove(name);
}

const QMap<QByteArray, QByteArray> &Message::headers() const
{
    return cabecalhos;
}

const QByteArray &Message::content() const
{
    return conteudo;
}

void Message::setContent(const QByteArray &content)
{
    conteudo = content;
    cabecalhos.insert(nomeContentType(), QByteArrayLiteral("octet-stream"));
    cabecalhos.insert(nomeContentSize(), QByteArray::number(conteudo.size()));
}

QByteArray Message::serialize()
{
    const quint16 crc = crc16ccitt(conteudo.constData(), size_t(conteudo.size()));
    cabecalhos.insert(QByteArrayLiteral("edc-type"), QByteArrayLiteral("crc16-ccitt"));
    char texto[8];
    reescreve(cabecalhos[nomeEdcWord()], texto, std::snprintf(texto, sizeof texto, "%u", unsigned(crc)));

    int tamanho = tamanhoDaLinhaMagica + tamanhoDoFimDoCabecalho + conteudo.size();
    for (auto it = cabecalhos.cbegin(); it != cabecalhos.cend(); ++it)
        tamanho += it.key().size() + 1 + it.value().size() + 2;

    QByteArray bytes(tamanho, Qt::Uninitialized);
    char *p = escreve(bytes.data(), linhaMagica, tamanhoDaLinhaMagica);
    for (auto it = cabecalhos.cbegin(); it != cabecalhos.cend(); ++it) {
        p = escreve(p, it.key().constData(), it.key().size());
        *p++ = ':';
        p = escreve(p, it.value().constData(), it.value().size());
        p = escreve(p, "\r\n", 2);
    }
    p = escreve(p, fimDoCabecalho, tamanhoDoFimDoCabecalho);
    escreve(p, conteudo.constData(), conteudo.size());
    return bytes;
}

Message::ParseResult Message::parse(const char *data, int length, int *consumed)
{
    if (!data || length < 0)
        return SyntaxError;

    const char *p = data;
    const char *const fim = data + length;
    ParseResult resultado = InProgress;
    while (resultado == InProgress && p != fim) {
        switch (estado) {
        case LinhaDoCabecalho:
        case AposCR:
            resultado = leCabecalho(p, fim);
            break;
        case Corpo:
            resultado = leCorpo(p, fim);
            break;
        default:
            p = avancaNoMagico(p, fim);
            break;
        }
    }
    if (resultado != InProgress)
        reinicia();
    if (consumed)
        *consumed += int(p - data);
    return resultado;
}

const char *Message::resultText(int result)
{
    switch (result) {
    case InProgress:
        return "In progress";
    case MessageReady:
        return "Message ready";
    case SyntaxError:
        return "Syntax error";
    case ChecksumError:
        return "Checksum error";
    default:
        return "Unknown";
    }
}

bool Message::isIdle() const
{
    return estado == AguardandoMensagem;
}

// O byte que quebra uma linha mágica pela metade recomeça a busca e é olhado de novo: em "ssmx"
// ou "smx\rsmx" o último s abre a mensagem. Fora de mensagem, os bytes até o próximo s são
// pulados de uma vez, e uma linha mágica inteira à vista é tomada de uma vez.
const char *Message::avancaNoMagico(const char *p, const char *fim)
{
    if (estado == AguardandoMensagem) {
        p = static_cast<const char *>(std::memchr(p, linhaMagica[0], size_t(fim - p)));
        if (!p)
            return fim;
        if (fim - p >= tamanhoDaLinhaMagica && std::memcmp(p, linhaMagica, tamanhoDaLinhaMagica) == 0) {
            acumulaCabecalho(p, tamanhoDaLinhaMagica);
            estado = LinhaDoCabecalho;
            return p + tamanhoDaLinhaMagica;
        }
    } else if (*p != linhaMagica[estado - AguardandoMensagem]) {
        reinicia();
        return p;
    }
    acumulaCabecalho(p, 1);
    estado = Estado(estado + 1);
    return p + 1;
}

// Percorre as linhas do cabeçalho de CR em CR. Todo byte que não seja CR zera a contagem de
// pares CR LF seguidos; o terceiro par fecha o cabeçalho. Um byte que levaria o cabeçalho além
// do limite encerra a mensagem com erro, exceto o LF que completa um CR, que não é conferido.
Message::ParseResult Message::leCabecalho(const char *&p, const char *fim)
{
    const char *const inicio = p;
    ParseResult resultado = InProgress;
    bool completo = false;
    while (p != fim && resultado == InProgress && !completo) {
        if (estado == AposCR) {
            if (*p++ != '\n') {
                resultado = SyntaxError;
            } else if (++paresCrLf == 3) {
                completo = true;
            } else {
                estado = LinhaDoCabecalho;
            }
            continue;
        }
        const qint64 folga = limiteDoCabecalho - bytesDoCabecalho - (p - inicio);
        if (folga <= 0) {
            ++p;
            resultado = SyntaxError;
            continue;
        }
        const size_t disponivel = size_t(std::min<qint64>(fim - p, folga));
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', disponivel));
        if (cr != p)
            paresCrLf = 0;
        if (cr) {
            p = cr + 1;
            estado = AposCR;
        } else {
            p += disponivel;
        }
    }
    if (resultado != InProgress)
        return resultado;
    acumulaCabecalho(inicio, int(p - inicio));
    return completo ? concluiCabecalho() : InProgress;
}

Message::ParseResult Message::concluiCabecalho()
{
    if (!interpretaCabecalho())
        return SyntaxError;
    preparaCorpo();
    if (tamanhoEsperado == 0)
        return MessageReady;
    estado = Corpo;
    return InProgress;
}

// O CRC é calculado enquanto os bytes são copiados para o corpo, numa passada só.
Message::ParseResult Message::leCorpo(const char *&p, const char *fim)
{
    const int jaRecebido = conteudo.size();
    const int tomados = int(std::min<qint64>(fim - p, qint64(tamanhoEsperado) - jaRecebido));
    // A reserva cresce com o que chega, dobrando, sem passar do tamanho declarado.
    if (conteudo.capacity() < jaRecebido + tomados)
        conteudo.reserve(int(std::min<qint64>(tamanhoEsperado, std::max<qint64>(2 * qint64(conteudo.capacity()), jaRecebido + tomados))));
    conteudo.resize(jaRecebido + tomados);
    crcDoCorpo = Crc16Ccitt::continua(crcDoCorpo, p, size_t(tomados), conteudo.data() + jaRecebido);
    p += tomados;
    if (quint32(conteudo.size()) < tamanhoEsperado)
        return InProgress;
    return palavraEsperada == crcDoCorpo ? MessageReady : ChecksumError;
}

bool Message::interpretaCabecalho()
{
    const QByteArray &bruto = cabecalhoEmRecepcao.bytes;
    Obrigatorios obrigatorios;
    if (!bruto.startsWith(linhaMagica)
        || !leLinhas(cabecalhos, bruto.constData() + tamanhoDaLinhaMagica, bruto.constEnd(), obrigatorios))
        return false;

    if (!igual(obrigatorios.version, "1.0") || !obrigatorios.contentSize.p || !obrigatorios.code.p
        || !obrigatorios.source.p || !obrigatorios.edcWord.p)
        return false;

    // Só dígitos: sinal, branco ou lixo ("+4", "4zz") seguiriam adiante como vieram, e um negativo
    // deixaria a recepção esperando para sempre um corpo que não vem.
    if (!soDigitos(obrigatorios.contentSize))
        return false;
    const qint64 tamanhoDoCorpo = leDecimal(obrigatorios.contentSize.p, obrigatorios.contentSize.n);
    if (tamanhoDoCorpo > limiteDoCorpo)
        return false;

    reescreve(codigo, obrigatorios.code.p, obrigatorios.code.n);
    reescreve(origem, obrigatorios.source.p, obrigatorios.source.n);
    tamanhoEsperado = quint32(tamanhoDoCorpo);
    palavraEsperada = leDecimal(obrigatorios.edcWord.p, obrigatorios.edcWord.n);
    return true;
}

// Reserva o corpo inteiro de uma vez; o espaço da mensagem anterior é reaproveitado quando
// ninguém mais o usa e não sobra demais.
void Message::preparaCorpo()
{
    crcDoCorpo = 0;
    if (tamanhoEsperado == 0) {
        conteudo.clear();
        return;
    }
    // O tamanho declarado não é reservado de uma vez: a memória acompanha os bytes que chegam, e
    // quem lê o fluxo pode parar no meio de um corpo grande sem segurar o declarado.
    const qint64 reserva = std::min<qint64>(tamanhoEsperado, reservaInicialDoCorpo);
    const qint64 capacidade = conteudo.capacity();
    if (!conteudo.isDetached() || capacidade < reserva || capacidade > 2 * qint64(tamanhoEsperado) + 4096)
        conteudo = QByteArray();
    conteudo.reserve(int(reserva));
    conteudo.resize(0);
}

void Message::reserveBody()
{
    if (estado == Corpo)
        conteudo.reserve(int(tamanhoEsperado));
}

void Message::acumulaCabecalho(const char *p, int n)
{
    QByteArray &bytes = cabecalhoEmRecepcao.bytes;
    if (bytes.capacity() <= limiteDoCabecalho)
        bytes.reserve(limiteDoCabecalho + 1);
    bytes.append(p, n);
    bytesDoCabecalho += n;
}

void Message::reinicia()
{
    paresCrLf = 0;
    tamanhoEsperado = 0;
    cabecalhoEmRecepcao.bytes.resize(0);
    bytesDoCabecalho = 0;
    estado = AguardandoMensagem;
}

bool Message::isCompressed() const
{
    return cabecalhos.contains(nomeUncompressedSize());
}

int Message::compress()
{
    if (header(nomeContentType()) != "octet-stream")
        return tipoDeConteudoErrado;
    uLongf tamanho = compressBound(uLong(conteudo.size()));
    QByteArray comprimido(int(tamanho), Qt::Uninitialized);
    const int resultado = compress2(reinterpret_cast<Bytef *>(comprimido.data()), &tamanho,
                                    reinterpret_cast<const Bytef *>(conteudo.constData()),
                                    uLong(conteudo.size()), Z_BEST_COMPRESSION);
    if (resultado != Z_OK)
        return resultado;
    comprimido.resize(int(tamanho));
    cabecalhos.insert(nomeUncompressedSize(), QByteArray::number(conteudo.size()));
    conteudo = comprimido;
    cabecalhos.insert(nomeContentType(), QByteArrayLiteral("z-compressed"));
    cabecalhos.insert(nomeContentSize(), QByteArray::number(conteudo.size()));
    return Z_OK;
}

int Message::uncompress()
{
    if (header(nomeContentType()) != "z-compressed")
        return tipoDeConteudoErrado;
    const qint64 declarado = leDecimal(header(nomeUncompressedSize()));
    if (declarado < 0 || declarado > limiteDescomprimido)
        return Z_MEM_ERROR;
    uLongf tamanho = uLongf(declarado);
    QByteArray descomprimido(int(declarado), Qt::Uninitialized);
    const int resultado = ::uncompress(reinterpret_cast<Bytef *>(descomprimido.data()), &tamanho,
                                       reinterpret_cast<const Bytef *>(conteudo.constData()),
                                       uLong(conteudo.size()));
    if (resultado != Z_OK)
        return resultado;
    descomprimido.resize(int(tamanho));
    conteudo = descomprimido;
    cabecalhos.insert(nomeContentType(), QByteArrayLiteral("octet-stream"));
    cabecalhos.insert(nomeContentSize(), QByteArray::number(conteudo.size()));
    cabecalhos.remove(nomeUncompressedSize());
    return Z_OK;
}

} // namespace pbs
