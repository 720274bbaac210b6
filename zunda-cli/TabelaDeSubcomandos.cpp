/*
 * Builds the fixed list of subcommands once and hands it out by reference. monta fills each
 * Subcomando by aggregate initialization in member order: name, argument text, minimum and maximum
 * argument counts, summary, help paragraph, activation-code use, extra options, handler, exit
 * meanings and the graphic flag. Small builders supply options that several entries share. Entries
 * that need soLeitura or monitoracao are built as named variables and flagged before being
 * appended, so the positional list can stop before grafico.
 */
#include "TabelaDeSubcomandos.h"

#include "ComandoConferir.h"
#include "ComandosDeCadastro.h"
#include "ComandosDeConsulta.h"
#include "ComandosDoExtrato.h"
#include "ComandosDeManutencao.h"
#include "ComandosDeVenda.h"
#include "DiagnosticoDoEquipamento.h"
#include "ResultadoDoComando.h"

namespace {

// An empty valor leaves the option without a value name, which QCommandLineOption treats as a
// plain flag, as with sem-conferir and emergencia.
QCommandLineOption opcao(const QString &nome, const QString &descricao, const QString &valor = QString())
{
    return QCommandLineOption(nome, descricao, valor);
}

// Shared by vincular and teste-fim-a-fim; each entry gets the three options from its own call, so
// changing them here changes both subcommands.
QList<QCommandLineOption> opcoesDosCnpjs()
{
    return {opcao("cnpj", "CNPJ do estabelecimento (contribuinte).", "CNPJ"),
            opcao("cnpj-software-house", "CNPJ da software house do aplicativo comercial; sem a opção, o que a "
                                         "vinculação guardou.",
                  "CNPJ"),
            opcao("assinatura-arquivo", "Arquivo com a assinatura do aplicativo comercial (signAC).", "ARQUIVO")};
}

// Shared by vender and cancelar; sessao declares its own destino with a different help text, so
// editing this one does not reach it.
QCommandLineOption opcaoDestino()
{
    return opcao("destino", "Diretório onde gravar o CF-e emitido (padrão: o diretório atual).", "DIR");
}

// Like opcaoDestino, it is used by both vender and cancelar, which is why its help speaks of the
// CF-e in general.
QCommandLineOption opcaoRecuperacao()
{
    return opcao("recuperacao", "Sem resposta, consulta o equipamento pela sessão por até SEGUNDOS (120; 0 não "
                                "consulta) para saber se o CF-e foi emitido.",
                 "SEGUNDOS");
}

// A flag with no value; its help points to the conferir subcommand, whose checks vender and
// cancelar run before sending.
QCommandLineOption opcaoSemConferir()
{
    return opcao("sem-conferir", "Envia sem a conferência local do arquivo (ver conferir).");
}

// O que vender e cancelar fazem quando a resposta se perde.
const char *const textoDaRecuperacao =
    " O número da sessão sai na saída de erro antes do envio. Sem resposta, o equipamento é consultado pela "
    "sessão até --recuperacao: com a resposta guardada, o resultado é o de sempre; com \"Sessão não existe\" e "
    "o último CF-e do equipamento igual ao de antes do envio, nada foi emitido e é seguro enviar de novo (saída 3); "
    "com o último CF-e mudado, o equipamento pode só ter esquecido a sessão e o resultado é desconhecido; sem resposta no prazo, o resultado é desconhecido "
    "(saída 3): confira com zunda-cli sessao N antes de enviar de novo.";

// Aggregate initialization follows the member order of Subcomando, so adding a member anywhere but
// the end shifts every positional value in the entries below.
QList<Subcomando> monta()
{
    QList<Subcomando> tabela;
    // Takes no argument (minimum and maximum 0), no code and no extra options; the empty braces
    // stand for opcoes, and the handler comes right after them.
    Subcomando consultar{"consultar", "", 0, 0, "o equipamento responde? (ConsultarSAT)",
                         "Consulta o equipamento: responde 08000 quando está em operação.", Subcomando::SemCodigo, {},
                         &ComandosDeConsulta::consultar};
    // soLeitura comes after saidas and grafico in member order, so it is set by name here rather
    // than inside the braces; status, verificar, conferir and diagnostico follow the same pattern.
    consultar.soLeitura = true;
    tabela << consultar;
    // CodigoOpcional here; the help names --uf 23, which is not in this entry's option list and so
    // is one of the options common to all subcommands.
    Subcomando status{"status", "", 0, 0, "estado operacional em resumo e tabela",
                      "Mostra o estado operacional do equipamento, como a tela de funções: o resumo e a tabela "
                      "de campos. Com --uf 23, a variante do MF-e, com os documentos de rede.",
                      Subcomando::CodigoOpcional, {}, &ComandosDeConsulta::status};
    status.soLeitura = true;
    tabela << status;
    // Its saidas put the plugin exit codes in the help in place of the device meanings. The
    // timeout option is built directly as a QCommandLineOption because it has two names, a short
    // and a long one, which the opcao helper cannot take.
    Subcomando verificar{
        "verificar", "", 0, 0, "verificação de saúde para monitoração",
        "Verifica a saúde do equipamento pelo estado operacional, nas convenções dos plugins de monitoração: uma "
        "linha de resumo, dados de desempenho depois de \"|\" com os limites na sintaxe de faixas (\"30:\" alerta "
        "abaixo de 30, \"24\" acima de 24) e a saída 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN. CRITICAL: sem "
        "resposta, equipamento não ativado ou bloqueado, certificado, transmissão ou memória além do limite "
        "crítico. Uso errado: UNKNOWN. Com --formato prometheus, os mesmos números como métricas (saída 0 quando "
        "escritas), e uma falha como zunda_up 0 e zunda_erro com o motivo. Qualquer limite aceita \"desliga\".",
        Subcomando::CodigoOpcional,
        {QCommandLineOption({"t", "timeout"}, "Prazo da verificação inteira, em segundos (10); esgotado, CRITICAL.",
                            "SEGUNDOS"),
         opcao("formato", "plugin (padrão) ou prometheus (as métricas no formato de texto, com HELP e TYPE).",
               "FORMATO"),
         opcao("validade-aviso", "WARNING com o certificado vencendo em menos de DIAS (30).", "DIAS"),
         opcao("validade-critico", "CRITICAL com o certificado vencendo em menos de DIAS (7).", "DIAS"),
         opcao("transmissao-aviso", "WARNING com a última transmissão à Sefaz há mais de HORAS (24).", "HORAS"),
         opcao("transmissao-critico", "CRITICAL com a última transmissão há mais de HORAS (72).", "HORAS"),
         opcao("memoria-aviso", "WARNING com mais de PCT% da memória usada (80).", "PCT"),
         opcao("memoria-critico", "CRITICAL com mais de PCT% da memória usada (90).", "PCT"),
         opcao("pendentes-aviso", "WARNING com mais de N CF-e pendentes de transmissão (0).", "N")},
        &ComandosDeConsulta::verificar, {"0 OK", "1 WARNING", "2 CRITICAL", "3 UNKNOWN (também uso errado)"}};
    verificar.soLeitura = true;
    // This is the only entry flagged monitoracao, which matches the line for 3 UNKNOWN in its
    // saidas.
    verificar.monitoracao = true;
    tabela << verificar;
    // Takes exactly one argument, the session number N, and requires a code. Its destino option is
    // local to this entry rather than opcaoDestino, so its help text can differ.
    tabela << Subcomando{"sessao", "N", 1, 1, "resposta guardada da sessão N (ConsultarNumeroSessao)",
                         "Pede ao equipamento a resposta que ele guardou da sessão N e a mostra pelos campos da "
                         "função que a deu. Com --destino, o CF-e de uma venda ou cancelamento é gravado como o "
                         "vender e o cancelar gravam (e a venda fica guardada para o cancelar sem arquivo).",
                         Subcomando::CodigoExigido,
                         {opcao("destino", "Grava no diretório DIR o CF-e da resposta guardada.", "DIR")},
                         &ComandosDeConsulta::sessao};
    // Takes no argument; a file is written only when --saida supplies its ARQUIVO value.
    tabela << Subcomando{"log", "", 0, 0, "extrai e mostra o log do equipamento",
                         "Extrai o log do equipamento, decodifica e mostra em tabela.", Subcomando::CodigoExigido,
                         {opcao("saida", "Grava o log decodificado em ARQUIVO.", "ARQUIVO")},
                         &ComandosDeConsulta::log};
    // The certificado option here belongs to ativar and is unrelated to the certificado subcommand
    // further down.
    tabela << Subcomando{"ativar", "", 0, 0, "ativa o equipamento",
                         "Ativa o equipamento com o código de ativação, o CNPJ do contribuinte e a UF (--uf). O "
                         "código fica guardado como na ativação pelo Zunda.",
                         Subcomando::CodigoExigido,
                         {opcao("cnpj", "CNPJ do contribuinte.", "CNPJ"),
                          opcao("certificado", "Tipo: 1 AC-SAT/Sefaz (padrão), 2 ICP-Brasil, 3 renovação "
                                               "ICP-Brasil.",
                                "TIPO")},
                         &ComandosDeCadastro::ativar};
    // Has the same three options as teste-fim-a-fim, taken from opcoesDosCnpjs.
    tabela << Subcomando{"vincular", "", 0, 0, "vincula o aplicativo comercial",
                         "Vincula o aplicativo comercial: CNPJ da software house, CNPJ do contribuinte e a "
                         "assinatura do aplicativo.",
                         Subcomando::CodigoExigido, opcoesDosCnpjs(), &ComandosDeCadastro::vincular};
    // Two of its three options are flags (emergencia and novo-codigo-stdin). The environment
    // variable named in the help is not an option, so it has no entry in this list.
    tabela << Subcomando{"trocar-codigo", "", 0, 0, "troca o código de ativação",
                         "Troca o código de ativação. O novo código vem de --novo-codigo-arquivo, de "
                         "--novo-codigo-stdin ou de ZUNDA_NOVO_CODIGO. Com --emergencia, o código atual informado é "
                         "o de emergência. Se há código guardado, ele passa a ser o novo.",
                         Subcomando::CodigoExigido,
                         {opcao("emergencia", "O código atual é o código de ativação de emergência."),
                          opcao("novo-codigo-arquivo", "Arquivo com o novo código (só o dono pode lê-lo).",
                                "ARQUIVO"),
                          opcao("novo-codigo-stdin", "Lê o novo código da entrada padrão (depois do atual, se ele "
                                                     "também vier dela).")},
                         &ComandosDeCadastro::trocarCodigo};
    // [ARQUIVO] with a minimum of 0 and a maximum of 1 makes the file optional; without it, the
    // help says the built-in test sale is used.
    tabela << Subcomando{"teste-fim-a-fim", "[ARQUIVO]", 0, 1, "teste fim a fim com uma venda",
                         "Faz o teste fim a fim com a venda do ARQUIVO ou, sem ele, com a venda de teste do Zunda. "
                         "Com --assinatura-arquivo, os CNPJs e a assinatura são escritos na venda.",
                         Subcomando::CodigoExigido, opcoesDosCnpjs(), &ComandosDeVenda::testeFimAFim};
    // The shared recovery paragraph is appended after conversion from UTF-8, because the constant
    // holds accented text; it begins with a space so that it joins the preceding sentence.
    tabela << Subcomando{"vender", "ARQUIVO", 1, 1, "envia uma venda e grava o CF-e emitido",
                         "Envia a venda do ARQUIVO, grava o CF-e emitido (AD<chave>.xml) e mostra a chave. A venda "
                         "fica guardada para o cancelar sem arquivo."
                             + QString::fromUtf8(textoDaRecuperacao),
                         Subcomando::CodigoExigido, {opcaoDestino(), opcaoRecuperacao(), opcaoSemConferir()}, &ComandosDeVenda::vender};
    // Has the same options and recovery text as vender; the argument is optional (0 to 1),
    // matching the bracketed [ARQUIVO].
    tabela << Subcomando{"cancelar", "[ARQUIVO]", 0, 1, "cancela a última venda",
                         "Cancela a última venda: sem ARQUIVO, monta o cancelamento da última venda feita pelo "
                         "vender; com ele, envia o XML de cancelamento do ARQUIVO. Grava o CF-e de cancelamento "
                         "(ADC<chave>.xml)."
                             + QString::fromUtf8(textoDaRecuperacao),
                         Subcomando::CodigoExigido, {opcaoDestino(), opcaoRecuperacao(), opcaoSemConferir()}, &ComandosDeVenda::cancelar};
    // This entry and the three after it take no argument and no extra option, only the required
    // code.
    tabela << Subcomando{"bloquear", "", 0, 0, "bloqueia o equipamento", "Bloqueia o equipamento (pelo contribuinte).",
                         Subcomando::CodigoExigido, {}, &ComandosDeManutencao::bloquear};
    tabela << Subcomando{"desbloquear", "", 0, 0, "desbloqueia o equipamento", "Desbloqueia o equipamento.",
                         Subcomando::CodigoExigido, {}, &ComandosDeManutencao::desbloquear};
    tabela << Subcomando{"atualizar", "", 0, 0, "atualiza o software do equipamento",
                         "Atualiza o software básico do equipamento.", Subcomando::CodigoExigido, {},
                         &ComandosDeManutencao::atualizar};
    tabela << Subcomando{"reiniciar", "", 0, 0, "reinicia o MF-e", "Reinicia o equipamento (MF-e).",
                         Subcomando::CodigoExigido, {}, &ComandosDeManutencao::reiniciar};
    // A two-word name. Its help mentions one to three documents for the MF-e, but those come
    // inside the single file, and the argument count stays at one.
    tabela << Subcomando{"rede configurar", "ARQUIVO", 1, 1, "configura a rede do equipamento",
                         "Configura a rede com o XML do ARQUIVO: um documento <config> (tipoInter, tipoLan, "
                         "endereços, proxy) para o SAT; para o MF-e (--uf 23), de um a três, na ordem de "
                         "prioridade.",
                         Subcomando::CodigoExigido, {}, &ComandosDeCadastro::configurarRede};
    // Takes exactly one PEM file and no extra option.
    tabela << Subcomando{"certificado", "ARQUIVO", 1, 1, "instala o certificado ICP-Brasil",
                         "Envia ao equipamento o certificado ICP-Brasil (PEM) do ARQUIVO "
                         "(ComunicarCertificadoICPBRASIL).",
                         Subcomando::CodigoExigido, {}, &ComandosDeCadastro::certificado};
    // The only entry with grafico set, through the trailing true after saidas. It uses SemCodigo,
    // and soLeitura stays false; its output is a PDF or printer commands.
    tabela << Subcomando{"extrato", "ARQUIVO", 1, 1, "extrato de um CF-e em PDF ou na impressora térmica",
                         "Gera o extrato do CF-e emitido (venda ou cancelamento) do ARQUIVO, o XML ou o seu "
                         "base64, em PDF (página A4, a bobina centrada, ou página do tamanho da bobina) e/ou em "
                         "comandos da impressora térmica, num arquivo ou direto no dispositivo (ou FIFO). O QR "
                         "code da venda cancelada leva a assinatura da venda: o CF-e dela vem de --venda ou, sem "
                         "a opção, do AD<chave>.xml ao lado do cancelamento. Não usa o equipamento.",
                         Subcomando::SemCodigo,
                         {opcao("pdf", "Grava o extrato em PDF no ARQUIVO.", "ARQUIVO"),
                          opcao("escpos", "Grava os comandos da impressora térmica no DESTINO (arquivo ou "
                                          "dispositivo).",
                                "DESTINO"),
                          opcao("venda", "No cancelamento, o CF-e da venda cancelada.", "ARQUIVO"),
                          opcao("largura", "Largura da bobina em milímetros: 80 (padrão) ou 58.", "MM"),
                          opcao("papel", "Página do PDF: a4 (padrão) ou rolo (do tamanho da bobina).", "PAPEL"),
                          opcao("pagina", "Página de código da impressora térmica: 850 (padrão) ou 860.", "PAGINA"),
                          opcao("consulta", "Linha final dizendo ao consumidor onde consultar o cupom.", "TEXTO")},
                         &ComandosDoExtrato::extrato,
                         {"0 extrato gravado",
                          "2 uso errado ou entrada inválida (arquivo que não é CF-e, chave com dígito errado, "
                          "destino impossível); nada foi gravado",
                          "3 módulo gráfico não carregado",
                          "4 falha ao gravar no destino (disco cheio, impressora parada, FIFO sem leitor)"},
                         true};
    // SemCodigo and read-only. Exit 1 here means findings in the file, not a refusal by the
    // device.
    Subcomando conferir{"conferir", "ARQUIVO", 1, 1, "confere uma venda ou um cancelamento antes de enviar",
                        "Confere o XML de venda (CFe) ou de cancelamento (CFeCanc) do ARQUIVO pelas regras que se "
                        "verificam só com o arquivo: leiaute, campos obrigatórios, formatos, dígitos verificadores, "
                        "numeração dos itens, tabelas de códigos e tamanho. Cada achado diz o elemento, o que está "
                        "errado e a rejeição com que o equipamento responderia. Notas são dúvidas entre fontes ou "
                        "versões e não contam como achado. Totais e arredondamentos são do equipamento e não são "
                        "conferidos. O vender e o cancelar fazem a mesma conferência antes de enviar e enviam assim "
                        "mesmo. Não usa o equipamento.",
                        Subcomando::SemCodigo, {}, &ComandoConferir::conferir,
                        {"0 nenhum achado (pode haver notas)", "1 um achado ou mais",
                         "2 arquivo que não pôde ser lido"}};
    conferir.soLeitura = true;
    tabela << conferir;
    // CodigoOpcional: according to its help, the last check runs with or without a code and adds
    // the state summary when a code is present. Its saidas describe check results, not device
    // answers.
    Subcomando diagnostico{
        "diagnostico", "", 0, 0, "por que o equipamento não responde: do driver à porta USB",
        "Confere, em ordem, cada elo entre o programa e o equipamento e diz numa linha por verificação OK ou "
        "FALHA, com o que fazer: 1. a biblioteca do driver carrega (qual arquivo); 2. a porta do serviço aceita "
        "conexão (e, com o systemd, se zuraduvuduz.service está ativo, com as últimas linhas de erro); 3. o "
        "dispositivo USB 0525:a4a6 está presente, com driver e porta serial, e o grupo e o modo do nó deixam o "
        "serviço (grupo dialout) abri-lo; 4. o ModemManager, se rodando, ignora a porta; 5. o ConsultarSAT vai e "
        "volta, com o tempo, e com o código, o estado em resumo.",
        Subcomando::CodigoOpcional, {}, &DiagnosticoDoEquipamento::executa,
        {"0 todas as verificações passaram", "1 alguma verificação falhou", "2 uso errado",
         "3 o diagnóstico não pôde rodar"}};
    diagnostico.soLeitura = true;
    tabela << diagnostico;
    return tabela;
}

} // namespace

// The function-local static is built by monta on the first call only, with the thread-safe
// initialization that C++ guarantees, and the returned reference stays valid until the program
// exits.
const QList<Subcomando> &TabelaDeSubcomandos::subcomandos()
{
    static const QList<Subcomando> tabela = monta();
    return tabela;
}
