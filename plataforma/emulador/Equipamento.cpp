/*
 * Emulates the device's command handling. responde() finds the function name in a fixed table,
 * decodes the session number and arguments, and dispatches to one handler per command. It then
 * logs the request and result, keeps the reply under its session number and saves the whole state
 * after every call. The handlers read and change one EstadoDoEquipamento, which holds activation,
 * the code, the link to the commercial application, the last sale, CF-e numbering, network
 * settings, the log and stored replies. inicia() must run first: it resets the state and loads or
 * creates the state file.
 */
#include "Equipamento.h"

#include "ArgumentosDaChamada.h"
#include "CancelamentoRecebido.h"
#include "ChamadasDoDriver.h"
#include "Certificado.h"
#include "ChamadaRecebida.h"
#include "ChaveDeAcesso.h"
#include "ConferenciaDaEntrada.h"
#include "ConfiguracaoDeRede.h"
#include "EmissorDeCFe.h"
#include "IdentificacaoDoCFe.h"
#include "Modulo11.h"
#include "StatusOperacional.h"
#include "ValorDecimal.h"
#include "VendaRecebida.h"

#include <QRegularExpression>

namespace {

// Família das respostas a comandos que o equipamento não conhece.
constexpr int familiaDesconhecida = 99;
// A sale larger than 1,500 KiB of raw argument bytes is refused before any parsing.
constexpr int limiteDoCFe = 1500 * 1024;
// Compared against seconds, so a sale can be cancelled while at most 1800 s have passed since its
// emission.
constexpr int minutosParaCancelar = 30;
constexpr int anosDeValidadeDoCertificado = 5;
// The stored session replies are capped both by count and by total size; guardaSessao applies the
// caps.
constexpr int sessoesGuardadas = 100;
constexpr int bytesDeSessoesGuardadas = 16 * 1024 * 1024;
// Only the newest 5000 log lines are kept.
constexpr int linhasDoLog = 5000;

// Antes da ativação, o código de fábrica vale onde a chamada pede um código.
const QString codigoDeFabrica = QStringLiteral("00000000");
// Sent in the CCCC field of every reply that has that field but no content rejection, including
// success and state errors.
const QString semRejeicao = QStringLiteral("0000");

// The accepted cUF values. Any other code fails activation.
bool ufConhecida(int cUF)
{
    static const QList<int> codigos{11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                                    28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53};
    return codigos.contains(cUF);
}

bool assinaturaNoPadrao(const QString &assinatura)
{
    // Requires exactly 344 characters from the Base64 alphabet. Only the format is checked.
    static const QRegularExpression formato(QStringLiteral("^[A-Za-z0-9+/=]{344}$"));
    return formato.match(assinatura).hasMatch();
}

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

Equipamento::Equipamento(ParametrosDoEquipamento parametros)
    : m_parametros(std::move(parametros))
    , m_arquivo(m_parametros.arquivoDeEstado)
{
}

bool Equipamento::inicia(QString *erro)
{
    // Starts from a fresh state each time and applies the model and serial number from the
    // parameters. carrega() may replace both, hence the model check below.
    m_estado = EstadoDoEquipamento();
    m_estado.mfe = m_parametros.mfe;
    m_estado.numeroDeSerie = m_parametros.numeroDeSerie;
    // Validated even without a state file, so a bad NumeroDeSerie stops startup.
    if (!Modulo11::soAlgarismos(m_estado.numeroDeSerie, 9)) {
        *erro = QStringLiteral("número de série inválido (são 9 algarismos): %1").arg(m_estado.numeroDeSerie);
        return false;
    }
    // With no state file, the device lives only in memory, starts in factory state and is never
    // saved.
    if (m_parametros.arquivoDeEstado.isEmpty())
        return true;
    switch (m_arquivo.carrega(&m_estado, erro)) {
    case ArquivoDeEstado::Leitura::Danificado:
        return false;
    case ArquivoDeEstado::Leitura::Carregado:
        // A file written by the other model is refused rather than reused.
        if (m_estado.mfe == m_parametros.mfe)
            return true;
        *erro = QStringLiteral("o arquivo de estado %1 é de um %2").arg(m_arquivo.caminho(), m_estado.mfe ? "MF-e" : "SAT");
        return false;
    case ArquivoDeEstado::Leitura::Novo:
        break;
    }
    // Only a new file reaches here. The factory start is logged and written at once, so a write
    // failure becomes the startup error.
    registraNoLog(QStringLiteral("SAT"), QStringLiteral("info"), QStringLiteral("Equipamento iniciado de fábrica"));
    grava();
    *erro = m_erroDeGravacao;
    return m_erroDeGravacao.isEmpty();
}

QByteArray Equipamento::responde(const QByteArray &funcao, const QByteArray &corpo)
{
    const Comando *encontrado = comando(funcao);
    const QString nome = encontrado ? QString::fromLatin1(encontrado->nome) : QStringLiteral("Comando desconhecido");
    registraNoLog(origemDoAplicativo(), QStringLiteral("info"), QStringLiteral("%1 recebido").arg(nome));
    int sessao = -1;
    const QString resposta = atende(encontrado, corpo, &sessao);
    // Field 0 of the reply is the session and field 1 is the result code. A code ending in "000"
    // counts as success in the log, and so does "04006".
    const QString codigo = resposta.section(QLatin1Char('|'), 1, 1);
    const bool sucesso = codigo.endsWith(QLatin1String("000")) || codigo == QLatin1String("04006");
    registraNoLog(destinoDoAplicativo(), sucesso ? QStringLiteral("info") : QStringLiteral("erro"),
                  QStringLiteral("%1 da sessão %2 respondido com %3").arg(nome, resposta.section(QLatin1Char('|'), 0, 0), codigo));
    // Only replies to a well-formed session number are stored. The state is written after every
    // call, whether it succeeded or not.
    if (sessao >= 0)
        guardaSessao(sessao, resposta);
    grava();
    return resposta.toUtf8();
}

const Equipamento::Comando *Equipamento::comando(const QByteArray &funcao) const
{
    // Nome e número de argumentos vêm da declaração das chamadas do driver.
#define COMANDO(nome, familia, comCCCC, soMfe, trata)                                                              \
    Comando{#nome, familia, ChamadasDoDriver::argumentosDepoisDaSessao<ChamadasDoDriver::nome>(), comCCCC, soMfe, trata}
    // Built once. The static_assert keeps the table the same size as the driver's list of calls.
    static const Comando comandos[] = {
        COMANDO(AtivarSAT, 4, false, false, &Equipamento::ativa),
        COMANDO(ComunicarCertificadoICPBRASIL, 5, false, false, &Equipamento::comunicaCertificado),
        COMANDO(EnviarDadosVenda, 6, true, false, &Equipamento::enviaDadosVenda),
        COMANDO(CancelarUltimaVenda, 7, true, false, &Equipamento::cancelaUltimaVenda),
        COMANDO(ConsultarSAT, 8, false, false, &Equipamento::consultaSat),
        COMANDO(TesteFimAFim, 9, false, false, &Equipamento::testaFimAFim),
        COMANDO(ConsultarStatusOperacional, 10, false, false, &Equipamento::consultaStatus),
        COMANDO(ConsultarStatusOperacionalMFE, 10, false, true, &Equipamento::consultaStatusMfe),
        COMANDO(ConsultarNumeroSessao, 11, false, false, &Equipamento::consultaNumeroSessao),
        COMANDO(ConfigurarInterfaceDeRede, 12, false, false, &Equipamento::configuraRede),
        COMANDO(ConfigurarInterfaceDeRedeMFE, 12, false, true, &Equipamento::configuraRedeMfe),
        COMANDO(AssociarAssinatura, 13, true, false, &Equipamento::associaAssinatura),
        COMANDO(AtualizarSoftwareSAT, 14, false, false, &Equipamento::atualizaSoftware),
        COMANDO(ExtrairLogs, 15, false, false, &Equipamento::extraiLogs),
        COMANDO(BloquearSAT, 16, false, false, &Equipamento::bloqueia),
        COMANDO(DesbloquearSAT, 17, false, false, &Equipamento::desbloqueia),
        COMANDO(TrocarCodigoDeAtivacao, 18, false, false, &Equipamento::trocaCodigo),
        COMANDO(ReiniciarMFE, 20, false, true, &Equipamento::reinicia),
    };
#undef COMANDO
    static_assert(sizeof(comandos) / sizeof(comandos[0]) == ChamadasDoDriver::quantidade,
                  "o equipamento atende toda chamada do driver");
    // Lookup is by exact name. An MF-e-only command on a SAT is treated as unknown and gets the
    // family-99 error.
    for (const Comando &candidato : comandos)
        if (funcao == candidato.nome)
            return candidato.soMfe && !m_parametros.mfe ? nullptr : &candidato;
    return nullptr;
}

// Corpo ilegível, sessão fora de 0 a 999999 ou número errado de argumentos: "Erro desconhecido".
QString Equipamento::atende(const Comando *comando, const QByteArray &corpo, int *sessao)
{
    // The session must be 1 to 6 digits, so "0" to "999999". A sign, spaces or a seventh digit
    // give -1.
    static const QRegularExpression formatoDaSessao(QStringLiteral("^[0-9]{1,6}$"));
    QList<QByteArray> argumentos;
    const bool legivel = ArgumentosDaChamada::decodifica(corpo, &argumentos) && !argumentos.isEmpty();
    const QString primeiro = legivel ? QString::fromLatin1(argumentos.takeFirst()) : QString();
    *sessao = formatoDaSessao.match(primeiro).hasMatch() ? primeiro.toInt() : -1;
    // The call is built even when invalid, with the session clamped to 0 and the unknown family
    // when no command matched, so the error reply is still well formed.
    const ChamadaRecebida chamada(comando ? comando->familia : familiaDesconhecida, comando && comando->comCCCC,
                                  qMax(*sessao, 0), argumentos);
    if (!comando || *sessao < 0 || chamada.quantosArgumentos() != comando->argumentos)
        return chamada.erroDesconhecido();
    // The session was removed from `argumentos`, so a handler's argument 0 is the first one after
    // the session.
    return (this->*comando->trata)(chamada);
}

QString Equipamento::ativa(const ChamadaRecebida &chamada)
{
    int subcomando = 0;
    int cUF = 0;
    // Argument 0 is the subcommand: 1 and 2 activate, and 3 renews the certificate. Argument 3
    // must be an integer even for renewal.
    if (!chamada.inteiro(0, &subcomando) || !chamada.inteiro(3, &cUF) || subcomando < 1 || subcomando > 3)
        return chamada.erroDesconhecido();
    return subcomando == 3 ? renovaCertificado(chamada) : ativaContribuinte(chamada, subcomando, cUF);
}

QString Equipamento::ativaContribuinte(const ChamadaRecebida &chamada, int subcomando, int cUF)
{
    // Allowed only from the never-activated state. A device waiting for its certificate also
    // counts as already activated.
    if (m_estado.ativacao != EstadoDoEquipamento::Ativacao::NaoAtivado)
        return chamada.resposta(3, QStringLiteral("SAT já ativado"));
    const QString codigo = chamada.texto(1);
    const QString cnpj = chamada.texto(2);
    if (!CodigoDeAtivacao::formatoValido(codigo))
        return chamada.codigoDeAtivacaoInvalido();
    // On an MF-e, the UF must also equal ChamadasDoDriver::ufDoMfe.
    if (!Modulo11::cnpjConfere(cnpj) || !ufConhecida(cUF) || (m_parametros.mfe && cUF != ChamadasDoDriver::ufDoMfe))
        return chamada.resposta(2, QStringLiteral("SEFAZ não reconhece este SAT (CNPJ inválido)"));
    // The code, CNPJ and UF are stored for both subcommands 1 and 2, so later calls already use
    // the new code while the certificate is pending.
    m_estado.codigo = CodigoDeAtivacao::de(codigo);
    m_estado.cnpjContribuinte = cnpj;
    m_estado.cUF = cUF;
    m_estado.ultimaComunicacao = agora();
    registraNoLog(QStringLiteral("SAT-SEFAZ"), QStringLiteral("info"), QStringLiteral("Pedido de ativação enviado"));
    const QString pedido = Certificado::pedidoSimulado(cnpj + m_estado.numeroDeSerie);
    // Subcommand 2 leaves the device waiting for ComunicarCertificadoICPBRASIL. Subcommand 1
    // activates at once with a certificate valid for five years from today.
    if (subcomando == 2) {
        m_estado.ativacao = EstadoDoEquipamento::Ativacao::AguardandoCertificado;
        return chamada.resposta(6, QStringLiteral("CSR ICP-BRASIL criado com sucesso"), {pedido});
    }
    m_estado.ativacao = EstadoDoEquipamento::Ativacao::Ativado;
    m_estado.emissaoDoCertificado = agora().date();
    m_estado.vencimentoDoCertificado = m_estado.emissaoDoCertificado.addYears(anosDeValidadeDoCertificado);
    return chamada.resposta(0, QStringLiteral("Ativado corretamente"), {pedido});
}

QString Equipamento::renovaCertificado(const ChamadaRecebida &chamada)
{
    // Renewal only checks the code and CNPJ and returns a new simulated request. The certificate
    // dates stay as they were.
    if (!m_estado.ativado()) {
        registraNoLog(QStringLiteral("SAT"), QStringLiteral("erro"), QStringLiteral("Renovação de certificado sem ativação"));
        return chamada.erroDesconhecido();
    }
    if (!codigoConfere(chamada.texto(1)))
        return chamada.codigoDeAtivacaoInvalido();
    if (chamada.texto(2) != m_estado.cnpjContribuinte)
        return chamada.resposta(2, QStringLiteral("SEFAZ não reconhece este SAT (CNPJ inválido)"));
    return chamada.resposta(6, QStringLiteral("CSR ICP-BRASIL criado com sucesso"),
                            {Certificado::pedidoSimulado(m_estado.cnpjContribuinte + m_estado.numeroDeSerie)});
}

QString Equipamento::comunicaCertificado(const ChamadaRecebida &chamada)
{
    // Accepted both while waiting and after activation. Each successful call restarts the
    // five-year validity from today.
    if (m_estado.ativacao == EstadoDoEquipamento::Ativacao::NaoAtivado)
        return chamada.resposta(2, QStringLiteral("SAT ainda não ativado"));
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    if (!Certificado::pemValido(chamada.texto(1)))
        return chamada.resposta(3, QStringLiteral("Certificado inválido"));
    m_estado.ativacao = EstadoDoEquipamento::Ativacao::Ativado;
    m_estado.emissaoDoCertificado = agora().date();
    m_estado.vencimentoDoCertificado = m_estado.emissaoDoCertificado.addYears(anosDeValidadeDoCertificado);
    m_estado.ultimaComunicacao = agora();
    return chamada.resposta(0, QStringLiteral("Certificado transmitido com sucesso"));
}

QString Equipamento::associaAssinatura(const ChamadaRecebida &chamada)
{
    if (!m_estado.ativado())
        return chamada.respostaComCCCC(2, semRejeicao, QStringLiteral("SAT ainda não ativado"));
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    const QString cnpjs = chamada.texto(1);
    const QString assinatura = chamada.texto(2);
    if (!assinaturaNoPadrao(assinatura))
        return chamada.respostaComCCCC(3, semRejeicao, QStringLiteral("Assinatura fora do padrão"));
    // `cnpjs` is 28 digits: the software house's CNPJ followed by the contributor's. The last 14
    // must equal the activated CNPJ, and the first 14 must pass the CNPJ check digits. The order
    // of these checks decides which reply number is sent.
    if (!Modulo11::soAlgarismos(cnpjs, 28) || cnpjs.mid(14) != m_estado.cnpjContribuinte)
        return chamada.respostaComCCCC(7, semRejeicao, QStringLiteral("CNPJ do contribuinte difere"));
    if (!Modulo11::cnpjConfere(cnpjs.left(14)))
        return chamada.respostaComCCCC(5, semRejeicao, QStringLiteral("Assinatura não reconhecida pela SEFAZ"));
    m_estado.cnpjSoftwareHouse = cnpjs.left(14);
    m_estado.assinaturaAC = assinatura;
    m_estado.ultimaComunicacao = agora();
    return chamada.respostaComCCCC(0, semRejeicao, QStringLiteral("Assinatura do AC registrada"));
}

QString Equipamento::enviaDadosVenda(const ChamadaRecebida &chamada)
{
    // Checks run in a fixed order, and the first failure picks the reply number: not activated
    // gives 2, then a bad code, not linked gives 3, blocked gives 6 and oversize gives 5.
    if (!m_estado.ativado())
        return chamada.respostaComCCCC(2, semRejeicao, QStringLiteral("SAT ainda não ativado"));
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    if (!m_estado.vinculado())
        return chamada.respostaComCCCC(3, semRejeicao, QStringLiteral("SAT não vinculado ao AC"));
    if (m_estado.estadoDeOperacao == 2)
        return chamada.respostaComCCCC(6, semRejeicao, QStringLiteral("SAT bloqueado pelo contribuinte"));
    if (chamada.bytes(1).size() > limiteDoCFe)
        return chamada.respostaComCCCC(5, semRejeicao, QStringLiteral("Tamanho do CF-e-SAT superior a 1.500KB"));
    return emiteVenda(chamada);
}

QString Equipamento::emiteVenda(const ChamadaRecebida &chamada)
{
    ConferenciaDaEntrada::Recusa recusa;
    // Raw-input screening runs before parsing, and a refusal carries its own CCCC, reason and
    // message.
    if (ConferenciaDaEntrada::recusa(chamada.bytes(1), &recusa))
        return rejeita(chamada, 10, recusa.codigo, recusa.motivo, recusa.mensagem);
    VendaRecebida venda;
    QString motivo;
    if (!venda.le(chamada.bytes(1), &motivo))
        return rejeita(chamada, 10, venda.versaoAceita() ? QStringLiteral("1999") : QStringLiteral("1004"), motivo);
    if (!vinculacaoConfere(venda.cnpjSoftwareHouse(), venda.assinaturaAC()))
        return chamada.respostaComCCCC(4, semRejeicao, QStringLiteral("Vinculação do AC não confere"));
    if (venda.cnpjEmitente() != m_estado.cnpjContribuinte)
        return rejeita(chamada, 10, QStringLiteral("1999"), QStringLiteral("CNPJ do emitente difere do contribuinte"));
    // The number is taken only after every check has passed, so refused sales consume no number.
    const IdentificacaoDoCFe id = proximoCFe();
    QString assinaturaQRCODE;
    const QByteArray xml = EmissorDeCFe::emiteVenda(venda, id, m_parametros.emitente, &assinaturaQRCODE);
    m_estado.temVenda = true;
    // Only the last sale is remembered. A new sale replaces it with the cancelled flag set to
    // false, so only that one can be cancelled.
    m_estado.ultimaVenda = VendaEmitida{id.chave,         id.emissao, venda.cnpjEmitente(), venda.ieEmitente(),
                                        venda.documentoDoConsumidor(), venda.totalEmCentavos(), false,
                                        venda.versaoDosDados()};
    registraEmissao(id);
    return chamada.respostaComCCCC(0, semRejeicao, QStringLiteral("Emitido com sucesso + conteúdo notas."),
                                   {base64(xml), id.carimbo(), id.chaveComPrefixo(),
                                    ValorDecimal::emReais(venda.totalEmCentavos()), venda.documentoDoConsumidor(),
                                    assinaturaQRCODE});
}

QString Equipamento::cancelaUltimaVenda(const ChamadaRecebida &chamada)
{
    if (!m_estado.ativado())
        return chamada.respostaComCCCC(2, semRejeicao, QStringLiteral("Cupom inválido"));
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    if (m_estado.estadoDeOperacao == 2)
        return chamada.respostaComCCCC(3, semRejeicao, QStringLiteral("SAT bloqueado pelo contribuinte"));
    // Only the key's format is checked here. Whether it belongs to the last sale is decided in
    // emiteCancelamento.
    if (!ChaveDeAcesso::valida(chamada.texto(1)))
        return chamada.respostaComCCCC(2, semRejeicao, QStringLiteral("Cupom inválido"));
    return emiteCancelamento(chamada);
}

QString Equipamento::emiteCancelamento(const ChamadaRecebida &chamada)
{
    const QString chave = chamada.texto(1);
    const VendaEmitida &venda = m_estado.ultimaVenda;
    ConferenciaDaEntrada::Recusa recusa;
    if (ConferenciaDaEntrada::recusa(chamada.bytes(2), &recusa))
        return rejeita(chamada, 7, recusa.codigo, recusa.motivo, recusa.mensagem);
    CancelamentoRecebido pedido;
    QString motivo;
    if (!pedido.le(chamada.bytes(2), &motivo))
        return rejeita(chamada, 7, QStringLiteral("1999"), motivo);
    if (pedido.chaveCancelada() != chave)
        return rejeita(chamada, 7, QStringLiteral("1270"), QStringLiteral("chCanc difere da chave informada"));
    // The stored key has no prefix, unlike the key in the request, so the prefix is cut before
    // comparing.
    if (!m_estado.temVenda || venda.chave != chave.mid(ChaveDeAcesso::prefixo().size()))
        return rejeita(chamada, 7, QStringLiteral("1412"), QStringLiteral("A chave não é a da última venda"));
    if (venda.cancelada)
        return rejeita(chamada, 7, QStringLiteral("1218"), QStringLiteral("A última venda já foi cancelada"));
    // For example, a sale at 10:00:00 cancelled at 10:30:00 is 1800 s and is allowed, while
    // 10:30:01 is refused.
    if (venda.emitidaEm.secsTo(agora()) > minutosParaCancelar * 60)
        return rejeita(chamada, 7, QStringLiteral("1412"), QStringLiteral("A última venda tem mais de 30 minutos"));
    if (!vinculacaoConfere(pedido.cnpjSoftwareHouse(), pedido.assinaturaAC()))
        return rejeita(chamada, 7, QStringLiteral("1999"), QStringLiteral("Vinculação do AC não confere"));
    // O cancelamento vem com "dest" vazio em qualquer leiaute; aplicativos antigos repetem o
    // documento da venda, que é aceito. Só um documento diferente do da venda é recusado.
    const QString documentoDoPedido = pedido.documentoDoConsumidor();
    if (!documentoDoPedido.isEmpty() && documentoDoPedido != venda.documentoDoConsumidor)
        return rejeita(chamada, 7, venda.documentoDoConsumidor.isEmpty() ? QStringLiteral("1233") : QStringLiteral("1232"),
                       QStringLiteral("Documento do consumidor difere do da venda"));
    // Vendas and cancellations share one number sequence, so a cancellation consumes the next
    // number too.
    const IdentificacaoDoCFe id = proximoCFe();
    QString assinaturaQRCODE;
    const QByteArray xml = EmissorDeCFe::emiteCancelamento(pedido, venda, id, m_parametros.emitente, &assinaturaQRCODE);
    m_estado.ultimaVenda.cancelada = true;
    registraEmissao(id);
    // O consumidor da resposta é o que foi assinado: o "dest" vazio do cancelamento.
    return chamada.respostaComCCCC(0, semRejeicao, QStringLiteral("Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado."),
                                   {base64(xml), id.carimbo(), id.chaveComPrefixo(),
                                    ValorDecimal::emReais(venda.totalEmCentavos), QString(), assinaturaQRCODE});
}

QString Equipamento::consultaSat(const ChamadaRecebida &chamada)
{
    // Answers success in any state and checks no code.
    return chamada.resposta(0, QStringLiteral("SAT em operação"));
}

QString Equipamento::testaFimAFim(const ChamadaRecebida &chamada)
{
    if (!m_estado.ativado())
        return chamada.resposta(2, QStringLiteral("SAT ainda não ativado"));
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    VendaRecebida venda;
    QString motivo;
    // A size failure and a parse failure both give the generic error, and the reason goes only to
    // the log. For an oversized document, `motivo` is still empty.
    if (chamada.bytes(1).size() > limiteDoCFe || !venda.le(chamada.bytes(1), &motivo)) {
        registraNoLog(QStringLiteral("SAT"), QStringLiteral("erro"), QStringLiteral("Teste fim a fim recusado: %1").arg(motivo));
        return chamada.erroDesconhecido();
    }
    // O CF-e do teste não é numerado nem conta como venda.
    const IdentificacaoDoCFe id = IdentificacaoDoCFe::nova(m_estado.cUF, m_estado.cnpjContribuinte,
                                                           m_estado.numeroDeSerie, 0, agora());
    QString assinaturaQRCODE;
    const QByteArray xml = EmissorDeCFe::emiteVenda(venda, id, m_parametros.emitente, &assinaturaQRCODE);
    m_estado.ultimaComunicacao = id.emissao;
    registraNoLog(QStringLiteral("SAT-SEFAZ"), QStringLiteral("info"), QStringLiteral("CF-e de teste transmitido"));
    return chamada.resposta(0, QStringLiteral("Emitido com sucesso"),
                            {base64(xml), id.carimbo(), QStringLiteral("000000"), id.chaveComPrefixo()});
}

QString Equipamento::consultaStatus(const ChamadaRecebida &chamada)
{
    // Before activation this works with the factory code, because codigoConfere accepts it then.
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    return chamada.resposta(0, QStringLiteral("Resposta com Sucesso"), StatusOperacional::comuns(m_estado, agora()));
}

QString Equipamento::consultaStatusMfe(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    return chamada.resposta(0, QStringLiteral("Resposta com Sucesso"),
                            StatusOperacional::comuns(m_estado, agora()) + StatusOperacional::doMfe(m_estado));
}

QString Equipamento::consultaNumeroSessao(const ChamadaRecebida &chamada)
{
    int procurada = 0;
    // The integer check comes before the activation and code checks, so a non-numeric argument
    // gives the generic error even on an inactive device.
    if (!chamada.inteiro(1, &procurada))
        return chamada.erroDesconhecido();
    if (!m_estado.ativado())
        return chamada.resposta(2, QStringLiteral("SAT ainda não ativado"));
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    // Returns the stored reply text as it was sent, including the session number it carried then.
    for (const SessaoRespondida &sessao : qAsConst(m_estado.sessoes))
        if (sessao.numero == procurada)
            return sessao.resposta;
    return chamada.resposta(3, QStringLiteral("Sessão não existe"));
}

QString Equipamento::configuraRede(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    QString documento;
    if (!ConfiguracaoDeRede::le(chamada.bytes(1), false, &documento))
        return chamada.resposta(2, QStringLiteral("Dados fora do padrão a ser informado"));
    // A SAT keeps a single interface, and a new one replaces any earlier list.
    m_estado.redes = QStringList{documento};
    registraNoLog(QStringLiteral("SAT"), QStringLiteral("info"), QStringLiteral("Interface de rede configurada"));
    return chamada.resposta(0, QStringLiteral("Rede configurada com sucesso"));
}

// Até três documentos, cada um seguido de "|", em ordem de prioridade; partes vazias ficam vazias.
QString Equipamento::configuraRedeMfe(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    QList<QByteArray> partes = chamada.bytes(1).split('|');
    // A trailing "|" leaves an empty last part, so it is dropped. "a|b|" gives two parts and
    // "a||c|" gives three with an empty middle. An empty part is kept as an empty entry,
    // preserving the priority positions.
    if (partes.size() > 1 && partes.last().isEmpty())
        partes.removeLast();
    QStringList redes;
    bool algumaRede = false;
    for (const QByteArray &parte : qAsConst(partes)) {
        QString documento;
        if (!parte.isEmpty() && !ConfiguracaoDeRede::le(parte, true, &documento))
            return chamada.resposta(2, QStringLiteral("Dados fora do padrão a ser informado"));
        algumaRede = algumaRede || !parte.isEmpty();
        redes << documento;
    }
    // At least one non-empty document and no more than three parts are required. For example, "||"
    // becomes two empty parts and is refused.
    if (!algumaRede || redes.size() > 3)
        return chamada.resposta(2, QStringLiteral("Dados fora do padrão a ser informado"));
    m_estado.redes = redes;
    registraNoLog(QStringLiteral("SAT"), QStringLiteral("info"), QStringLiteral("Interfaces de rede configuradas"));
    return chamada.resposta(0, QStringLiteral("Rede configurada com sucesso"));
}

QString Equipamento::atualizaSoftware(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    // Only logs the request. The state does not change apart from the log.
    registraNoLog(QStringLiteral("SAT"), QStringLiteral("info"), QStringLiteral("Software básico já está na versão mais recente"));
    return chamada.resposta(0, QStringLiteral("Software atualizado com sucesso"));
}

QString Equipamento::extraiLogs(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    // Returns the whole log as UTF-8 in Base64, one entry per line joined with newlines.
    return chamada.resposta(0, QStringLiteral("Transferência completa"),
                            {base64(m_estado.log.join(QLatin1Char('\n')).toUtf8())});
}

QString Equipamento::bloqueia(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    // Operation state 2 is the blocked state that sales and cancellations refuse. Blocking and
    // unblocking check only the code, not activation.
    if (m_estado.estadoDeOperacao == 2)
        return chamada.resposta(2, QStringLiteral("Equipamento SAT já está bloqueado"));
    m_estado.estadoDeOperacao = 2;
    return chamada.resposta(0, QStringLiteral("Equipamento SAT bloqueado com sucesso"));
}

QString Equipamento::desbloqueia(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    if (m_estado.estadoDeOperacao == 0)
        return chamada.resposta(5, QStringLiteral("SAT já desbloqueado"));
    m_estado.estadoDeOperacao = 0;
    return chamada.resposta(0, QStringLiteral("Equipamento SAT desbloqueado com sucesso"));
}

// Opção 1 autoriza com o código em vigor; opção 2 com o código de emergência.
QString Equipamento::trocaCodigo(const ChamadaRecebida &chamada)
{
    int opcao = 0;
    if (!chamada.inteiro(1, &opcao) || (opcao != 1 && opcao != 2))
        return chamada.erroDesconhecido();
    const QString atual = chamada.texto(0);
    const QString novo = chamada.texto(2);
    // A device that is not activated fails even with option 2, because it has no code to replace.
    if (!m_estado.ativado() || (opcao == 1 && !m_estado.codigo.confere(atual)))
        return chamada.codigoDeAtivacaoInvalido();
    // An empty configured emergency code disables option 2 entirely.
    if (opcao == 2 && (m_parametros.codigoDeEmergencia.isEmpty() || atual != m_parametros.codigoDeEmergencia))
        return chamada.resposta(2, QStringLiteral("Código de ativação de emergência incorreto"));
    // The new code must pass the format check and equal its confirmation in argument 3. The
    // detailed reason goes only to the log.
    if (!CodigoDeAtivacao::formatoValido(novo) || novo != chamada.texto(3)) {
        registraNoLog(QStringLiteral("SAT"), QStringLiteral("erro"),
                      QStringLiteral("Código novo fora do padrão ou diferente da confirmação"));
        return chamada.codigoDeAtivacaoInvalido();
    }
    m_estado.codigo = CodigoDeAtivacao::de(novo);
    return chamada.resposta(0, QStringLiteral("Código de ativação alterado com sucesso"));
}

QString Equipamento::reinicia(const ChamadaRecebida &chamada)
{
    if (!codigoConfere(chamada.texto(0)))
        return chamada.codigoDeAtivacaoInvalido();
    // Only logs the request. The state is untouched, and the reply says the restart was requested.
    registraNoLog(QStringLiteral("SAT"), QStringLiteral("info"), QStringLiteral("Reinicialização solicitada"));
    return chamada.resposta(0, QStringLiteral("Reinicialização solicitada"));
}

QDateTime Equipamento::agora() const
{
    // An injected clock, when set, replaces the system time for every timestamp: log lines,
    // emission, cancellation windows and certificate dates.
    return m_parametros.relogio ? m_parametros.relogio() : QDateTime::currentDateTime();
}

bool Equipamento::codigoConfere(const QString &codigo) const
{
    // Before activation, only the factory code passes. Afterwards, including while waiting for the
    // certificate, only the stored code passes.
    if (m_estado.ativacao == EstadoDoEquipamento::Ativacao::NaoAtivado)
        return codigo == codigoDeFabrica;
    return m_estado.codigo.confere(codigo);
}

bool Equipamento::vinculacaoConfere(const QString &cnpjSoftwareHouse, const QString &assinaturaAC) const
{
    return cnpjSoftwareHouse == m_estado.cnpjSoftwareHouse && assinaturaAC == m_estado.assinaturaAC;
}

// Vendas e cancelamentos dividem a mesma numeração, que volta a 1 depois de 999999.
IdentificacaoDoCFe Equipamento::proximoCFe()
{
    // For example, 999998 becomes 999999 and then 1. The number is saved before emission, so a
    // later failure cannot reuse it.
    m_estado.numeroDoUltimoCFe = m_estado.numeroDoUltimoCFe < 999999 ? m_estado.numeroDoUltimoCFe + 1 : 1;
    return IdentificacaoDoCFe::nova(m_estado.cUF, m_estado.cnpjContribuinte, m_estado.numeroDeSerie,
                                    m_estado.numeroDoUltimoCFe, agora());
}

void Equipamento::registraEmissao(const IdentificacaoDoCFe &id)
{
    // Called for sales and cancellations, not for the end-to-end test, so the last CF-e and
    // transmission times cover real emissions only.
    m_estado.ultimoCFe = id.chave;
    m_estado.ultimaTransmissao = id.emissao;
    m_estado.ultimaComunicacao = id.emissao;
    registraNoLog(QStringLiteral("SAT"), QStringLiteral("info"), QStringLiteral("CF-e emitido: %1").arg(id.chaveComPrefixo()));
    registraNoLog(QStringLiteral("SAT-SEFAZ"), QStringLiteral("info"), QStringLiteral("CF-e transmitido: %1").arg(id.chaveComPrefixo()));
}

QString Equipamento::rejeita(const ChamadaRecebida &chamada, int numero, const QString &cccc, const QString &motivo,
                             const QString &mensagem)
{
    // The log gets the internal reason. The reply carries the given message or, if that is empty,
    // a generic validation message.
    registraNoLog(QStringLiteral("SAT"), QStringLiteral("erro"), QStringLiteral("Rejeição %1: %2").arg(cccc, motivo));
    return chamada.respostaComCCCC(numero, cccc,
                                   mensagem.isEmpty() ? QStringLiteral("Erro de validação do conteúdo") : mensagem);
}

void Equipamento::registraNoLog(const QString &origem, const QString &tipo, const QString &texto)
{
    QString linha = texto;
    // A "|" or a line break would split a pipe-separated log line, so each one becomes a space.
    linha.replace(QRegularExpression(QStringLiteral("[|\\r\\n]")), QStringLiteral(" "));
    m_estado.log << QStringList{agora().toString(QStringLiteral("yyyyMMddhhmmss")), origem, tipo, linha}.join(QLatin1Char('|'));
    if (m_estado.log.size() > linhasDoLog)
        m_estado.log.erase(m_estado.log.begin(), m_estado.log.end() - linhasDoLog);
}

QString Equipamento::origemDoAplicativo() const
{
    return m_parametros.mfe ? QStringLiteral("AC-MFE") : QStringLiteral("AC-SAT");
}

QString Equipamento::destinoDoAplicativo() const
{
    return m_parametros.mfe ? QStringLiteral("MFE-AC") : QStringLiteral("SAT-AC");
}

// Uma sessão repetida substitui a resposta guardada; as mais antigas saem primeiro.
void Equipamento::guardaSessao(int sessao, const QString &resposta)
{
    QList<SessaoRespondida> &sessoes = m_estado.sessoes;
    // An earlier reply for the same session number is removed first, so the new one goes to the
    // end as the newest.
    sessoes.erase(std::remove_if(sessoes.begin(), sessoes.end(),
                                 [sessao](const SessaoRespondida &guardada) { return guardada.numero == sessao; }),
                  sessoes.end());
    sessoes.append(SessaoRespondida{sessao, resposta});
    // size() counts UTF-16 characters, not encoded bytes.
    qint64 bytes = 0;
    for (const SessaoRespondida &guardada : qAsConst(sessoes))
        bytes += guardada.resposta.size();
    // Removes the oldest entries until both limits hold, but never the one just added, so a single
    // reply over the limit is still kept.
    while (sessoes.size() > sessoesGuardadas || (sessoes.size() > 1 && bytes > bytesDeSessoesGuardadas)) {
        bytes -= sessoes.first().resposta.size();
        sessoes.removeFirst();
    }
}

void Equipamento::grava()
{
    // Cleared first so that a successful write erases an earlier error. inicia() reads this field
    // to report a failed write.
    m_erroDeGravacao.clear();
    if (!m_parametros.arquivoDeEstado.isEmpty())
        m_arquivo.grava(m_estado, &m_erroDeGravacao);
}
