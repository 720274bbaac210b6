/*
 * Parses and runs one zunda-cli invocation: common options placed before the subcommand are moved
 * after it, the longest matching name from the subcommand table is chosen, and a
 * QCommandLineParser is built with that subcommand's options. roda then checks the deadline
 * options, argument count, UF, data directory and activation code, switches the current directory
 * and calls the subcommand; termina prints the result, turning usage errors of monitoring
 * subcommands into the check's own unknown form. criaAplicacao works on the raw argv before any
 * application exists, picking the graphical one only when the subcommand needs it. Help text is
 * laid out here in fixed columns.
 */
#include "LinhaDeComando.h"

#include "CodigoGuardado.h"
#include "DiretorioDeTrabalho.h"
#include "ContextoSefaz.h"
#include "ExecucaoDoSubcomando.h"
#include "FonteDoCodigo.h"
#include "Inicializador.h"
#include "InterpretadorDeEstado.h"
#include "ModuloGrafico.h"
#include "PedidoAoControle.h"
#include "PrazoDoComando.h"
#include "ResultadoDoComando.h"
#include "TabelaDeSubcomandos.h"
#include "TabelaNoTerminal.h"
#include "VerificacaoDeSaude.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace {

// With the description at column 28, descriptions wrap at 80 - 28 = 52 columns.
constexpr int larguraDaAjuda = 80;
constexpr int colunaDaDescricao = 28;
// Sem --uf nem ZUNDA_UF, o equipamento é tratado como SAT.
constexpr int ufPadrao = 35;

const QString opcaoJson = QStringLiteral("json");
const QString opcaoUf = QStringLiteral("uf");
const QString opcaoDiretorio = QStringLiteral("dir");
const QString opcaoAjuda = QStringLiteral("help");
const QString opcaoCodigoArquivo = QStringLiteral("codigo-arquivo");
const QString opcaoCodigoEntrada = QStringLiteral("codigo-stdin");
const QString opcaoPrazo = QStringLiteral("timeout");
const QString opcaoFormato = QStringLiteral("formato");
// Seconds used when --timeout is absent; an explicit value must be from 1 to 3600.
constexpr int prazoPadraoDaMonitoracao = 10;

// Only options with a value name take a value; subcomandoPrimeiro relies on this to know which
// tokens consume the next one.
QList<QCommandLineOption> opcoesComuns()
{
    return {
        QCommandLineOption({"h", "help"}, "Mostra esta ajuda."),
        QCommandLineOption({"V", "version"}, "Mostra a versão."),
        QCommandLineOption("json", "Imprime um objeto JSON só: campos da resposta, tabela, código e mensagem."),
        QCommandLineOption("uf", "Código IBGE da UF do equipamento; 23 é o MF-e (padrão: ZUNDA_UF, ou 35).",
                           "CODIGO"),
        QCommandLineOption("dir", "Diretório do ZUNDA.ini e do log (padrão: o mesmo do Zunda).", "DIR"),
        QCommandLineOption("driver", "Arquivo da biblioteca do driver do fabricante (padrão: ZUNDA_DRIVER, [DRIVER] "
                                     "Arquivo do ZUNDA.ini, ou a busca de sempre).",
                           "ARQUIVO"),
    };
}

QList<QCommandLineOption> opcoesDoCodigo()
{
    return {
        QCommandLineOption("codigo-arquivo", "Lê o código de ativação de ARQUIVO (só o dono pode lê-lo).", "ARQUIVO"),
        QCommandLineOption("codigo-stdin", "Lê o código de ativação da primeira linha da entrada padrão."),
    };
}

// O texto em `largura` colunas, com `recuo` espaços a partir da 2ª linha.
QString quebra(const QString &texto, int largura, int recuo)
{
    // Lines after the first are prefixed with recuo spaces, so a wrapped description stays in its
    // column.
    return TabelaNoTerminal::quebra(texto, largura).join(QLatin1Char('\n') + QString(recuo, QLatin1Char(' ')));
}

QString linhaDeAjuda(const QString &nome, const QString &descricao)
{
    const QString inicio = QStringLiteral("  ") + nome;
    const QString recuo(colunaDaDescricao, QLatin1Char(' '));
    const QString corpo = quebra(descricao, larguraDaAjuda - colunaDaDescricao, colunaDaDescricao);
    // A name that leaves at least one space before column 28 shares the line: "  status" is padded
    // to 28 characters. A longer name gets a line of its own and the description starts below it
    // at column 28.
    if (inicio.size() + 1 < colunaDaDescricao)
        return inicio.leftJustified(colunaDaDescricao) + corpo + QLatin1Char('\n');
    return inicio + QLatin1Char('\n') + recuo + corpo + QLatin1Char('\n');
}

QString textoDasOpcoes(const QList<QCommandLineOption> &opcoes)
{
    QString texto;
    for (const QCommandLineOption &opcao : opcoes) {
        QStringList nomes;
        for (const QString &nome : opcao.names())
            nomes << (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
        QString nome = nomes.join(QStringLiteral(", "));
        if (!opcao.valueName().isEmpty())
            nome += QLatin1Char(' ') + opcao.valueName();
        // Long-only options get four spaces so "--json" lines up with "--help" in "-h, --help".
        texto += linhaDeAjuda(nome.startsWith(QLatin1String("--")) ? QStringLiteral("    ") + nome : nome,
                              opcao.description());
    }
    return texto;
}

void imprime(FILE *saida, const QString &texto)
{
    std::fputs(texto.toUtf8().constData(), saida);
}

// As mensagens do leitor de opções do Qt vêm em inglês e sem tradução carregada: ditas aqui.
QString erroDaLinha(const QCommandLineParser &linha)
{
    // Only the first unknown option is reported.
    const QStringList desconhecidas = linha.unknownOptionNames();
    const auto comTracos = [](const QString &nome) {
        return (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
    };
    if (!desconhecidas.isEmpty())
        return QStringLiteral("opção desconhecida: %1").arg(comTracos(desconhecidas.first()));
    static const QRegularExpression entreAspas(QStringLiteral("'([^']*)'"));
    const QString texto = linha.errorText();
    // The first single-quoted part of Qt's text is taken as the option name; with no quotes it is
    // empty.
    const QString opcao = entreAspas.match(texto).captured(1);
    if (texto.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("falta o valor da opção %1").arg(opcao);
    if (texto.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("a opção %1 não leva valor").arg(opcao.section(QLatin1Char('='), 0, 0));
    return QStringLiteral("linha de comando inválida: %1").arg(texto);
}

// Sem registro, as mensagens do Qt não vão para o terminal: a saída é só a do programa. Só a
QString versao()
{
    return QStringLiteral("zunda-cli %1\n").arg(QCoreApplication::applicationVersion());
}

// fatal, que encerra o processo (uma plataforma gráfica pedida que não abre), diz o motivo.
void descartaMensagem(QtMsgType tipo, const QMessageLogContext &, const QString &mensagem)
{
    // Every other message type is dropped silently.
    if (tipo == QtFatalMsg)
        imprime(stderr, QStringLiteral("zunda-cli: %1\n").arg(mensagem));
}

} // namespace

int LinhaDeComando::executa(const QStringList &recebidos)
{
    const QStringList argumentos = subcomandoPrimeiro(recebidos);
    // Looked up on the raw list before parsing, so even an unknown subcommand or a parse error can
    // answer in JSON; only the exact token "--json" counts.
    const bool emJson = argumentos.contains(QStringLiteral("--json"));
    // With no arguments the help goes to stderr as a usage error; an explicit -h or --help prints
    // it to stdout and succeeds.
    if (argumentos.isEmpty()) {
        imprime(stderr, ajudaGeral());
        return ResultadoDoComando::Uso;
    }
    const QString primeiro = argumentos.first();
    if (primeiro == QLatin1String("-h") || primeiro == QLatin1String("--help")) {
        imprime(stdout, ajudaGeral());
        return ResultadoDoComando::Aceito;
    }
    if (primeiro == QLatin1String("-V") || primeiro == QLatin1String("--version")) {
        imprime(stdout, versao());
        return ResultadoDoComando::Aceito;
    }
    // Null when no table name opens the line; a group's first word alone, such as "rede", is
    // handled by semSubcomando.
    const Subcomando *subcomando = encontra(argumentos);
    if (!subcomando)
        return semSubcomando(argumentos, emJson);

    QCommandLineParser linha;
    linha.addOptions(opcoesDe(*subcomando));
    // Um script que passa o código a todo subcomando não falha nos que não o usam: lido e ignorado.
    if (subcomando->codigo == Subcomando::SemCodigo)
        linha.addOptions(opcoesDoCodigo());
    // The program name is prepended because QCommandLineParser treats the first element as the
    // program and skips it.
    if (!linha.parse(QStringList{QStringLiteral("zunda-cli")} + argumentos))
        return termina(ResultadoDoComando::deUso(erroDaLinha(linha)), *subcomando, emJson);
    if (linha.isSet(opcaoAjuda)) {
        imprime(stdout, ajudaDe(*subcomando));
        return ResultadoDoComando::Aceito;
    }
    if (linha.isSet(QStringLiteral("version"))) {
        imprime(stdout, versao());
        return ResultadoDoComando::Aceito;
    }
    // The current path is captured before roda switches directories, so relative --dir, --driver
    // and input paths resolve against where the user called from.
    ExecucaoDoSubcomando execucao(*subcomando, linha, QDir::currentPath());
    std::unique_ptr<PrazoDoComando> prazo;
    const ResultadoDoComando resultado = roda(execucao, &prazo);
    // Daqui em diante sai o desfecho normal, e só ele.
    prazo.reset();
    return termina(resultado, *subcomando, emJson, linha.value(opcaoFormato));
}

ResultadoDoComando LinhaDeComando::roda(ExecucaoDoSubcomando &execucao, std::unique_ptr<PrazoDoComando> *prazo)
{
    const Subcomando &subcomando = execucao.subcomando();
    QString erro;
    // For monitoring subcommands a bad --formato or --timeout is reported before the argument
    // count is checked.
    if (subcomando.monitoracao && !iniciaPrazo(execucao, prazo, &erro))
        return ResultadoDoComando::deUso(erro);
    const int quantos = execucao.argumentos().size();
    // Example: a subcommand that takes at most one argument and gets two fails here; simplified()
    // drops the double space left when the argument text is empty.
    if (quantos < subcomando.minimoDeArgumentos || quantos > subcomando.maximoDeArgumentos)
        return ResultadoDoComando::deUso(
            QStringLiteral("uso: zunda-cli %1 %2 [OPÇÕES]").arg(subcomando.nome, subcomando.argumentos).simplified());
    // ufPadrao stays when neither --uf nor ZUNDA_UF is given.
    int uf = ufPadrao;
    if (!leUf(execucao, &uf, &erro))
        return ResultadoDoComando::deUso(erro);
    execucao.defineUf(uf);

    const QString diretorio = execucao.tem(opcaoDiretorio) ? execucao.caminho(execucao.valor(opcaoDiretorio))
                                                           : DiretorioDeTrabalho::doPrograma();
    // The runtime is prepared before the code is read, since leCodigo can fall back to the saved
    // code through execucao.ini().
    if (!preparaRuntime(diretorio, subcomando.soLeitura, &erro))
        return ResultadoDoComando::deUso(erro);
    // Subcommands that take no code skip reading it entirely, whatever --codigo-arquivo or
    // --codigo-stdin say.
    if (subcomando.codigo != Subcomando::SemCodigo) {
        QString codigo;
        if (!leCodigo(execucao, &codigo, &erro))
            return ResultadoDoComando::deUso(erro);
        execucao.defineCodigo(codigo);
    }

    // Os arquivos que os controladores gravam no diretório atual ficam com o log e o ini.
    const QString driver = execucao.tem(QStringLiteral("driver")) ? execucao.caminho(execucao.valor(QStringLiteral("driver")))
                                                                  : qEnvironmentVariable("ZUNDA_DRIVER");
    QDir::setCurrent(diretorio);
    if (!driver.isEmpty())
        ContextoSefaz::instancia().driver().defineArquivo(driver);
    ContextoSefaz::instancia().usaSorteioDoUsuario();
    return subcomando.executa(execucao);
}

// O prazo vale desde já: ler o código da entrada ou carregar o driver também contam.
bool LinhaDeComando::iniciaPrazo(const ExecucaoDoSubcomando &execucao, std::unique_ptr<PrazoDoComando> *prazo,
                                 QString *erro)
{
    // Plugin is the format unless --formato names another that leFormato accepts; anything else is
    // a usage error.
    VerificacaoDeSaude::Formato formato = VerificacaoDeSaude::Plugin;
    if (execucao.tem(opcaoFormato) && !VerificacaoDeSaude::leFormato(execucao.valor(opcaoFormato), &formato)) {
        *erro = QStringLiteral("formato desconhecido: %1 (plugin ou prometheus)").arg(execucao.valor(opcaoFormato));
        return false;
    }
    int segundos = prazoPadraoDaMonitoracao;
    if (execucao.tem(opcaoPrazo) && !execucao.inteiro(opcaoPrazo, 1, 3600, &segundos, erro))
        return false;
    // The timed-out result is built now with the same format, and its stdout text and exit code
    // are handed to PrazoDoComando together with the seconds.
    const ResultadoDoComando esgotado = VerificacaoDeSaude(VerificacaoDeSaude::Limites(), formato).esgotado(segundos);
    prazo->reset(new PrazoDoComando(segundos, esgotado.saidaPadrao(execucao.subcomando().nome, execucao.tem(opcaoJson)),
                                    esgotado.saida));
    return true;
}

// Sources in order: FonteDoCodigo (file, stdin, ZUNDA_CODIGO), then the code the ini keeps.
// Missing is an error only for CodigoExigido, and any non-empty code must pass codigoValido.
bool LinhaDeComando::leCodigo(const ExecucaoDoSubcomando &execucao, QString *codigo, QString *erro)
{
    FonteDoCodigo fonte;
    fonte.arquivo = execucao.tem(opcaoCodigoArquivo) ? execucao.caminho(execucao.valor(opcaoCodigoArquivo)) : QString();
    fonte.entradaPadrao = execucao.tem(opcaoCodigoEntrada);
    fonte.pedido = QStringLiteral("Código de ativação");
    fonte.variavel = QStringLiteral("ZUNDA_CODIGO");
    if (!fonte.le(codigo, erro))
        return false;
    if (codigo->isEmpty())
        *codigo = CodigoGuardado::le(execucao.ini());
    if (codigo->isEmpty() && execucao.subcomando().codigo == Subcomando::CodigoExigido) {
        *erro = QStringLiteral("sem código de ativação: use --codigo-arquivo, --codigo-stdin ou ZUNDA_CODIGO");
        return false;
    }
    // codigoValido's reason is kept and prefixed, so the user sees which input was rejected.
    if (!codigo->isEmpty() && !PedidoAoControle::codigoValido(*codigo, erro)) {
        *erro = QStringLiteral("código de ativação: %1").arg(*erro);
        return false;
    }
    return true;
}

// Só a primeira palavra de um subcomando de duas ("rede"): a ajuda do grupo ou o uso dele.
int LinhaDeComando::semSubcomando(const QStringList &argumentos, bool emJson)
{
    const QString primeiro = argumentos.first();
    QString ajuda;
    QStringList usos;
    for (const Subcomando &subcomando : TabelaDeSubcomandos::subcomandos()) {
        // "rede" matches "rede configurar" but not "redes x"; a first word starting with a dash
        // never counts as a group.
        if (!subcomando.nome.startsWith(primeiro + QLatin1Char(' ')) || primeiro.startsWith(QLatin1Char('-')))
            continue;
        const QString uso = (subcomando.nome + QLatin1Char(' ') + subcomando.argumentos).trimmed();
        ajuda += linhaDeAjuda(uso, subcomando.resumo);
        usos << QStringLiteral("zunda-cli ") + uso;
    }
    ResultadoDoComando resultado =
        ResultadoDoComando::deUso(QStringLiteral("subcomando desconhecido: %1 (veja zunda-cli --help)").arg(primeiro));
    // Group help is printed only for a real group and only when -h or --help appears somewhere on
    // the line.
    if (!usos.isEmpty() && (argumentos.contains(QStringLiteral("--help")) || argumentos.contains(QStringLiteral("-h")))) {
        imprime(stdout, QStringLiteral("Uso: zunda-cli %1 SUBCOMANDO [OPÇÕES]\n\nSubcomandos:\n%2\nVeja zunda-cli "
                                       "%1 SUBCOMANDO --help.\n")
                            .arg(primeiro, ajuda));
        return ResultadoDoComando::Aceito;
    }
    // For a real group the error lists every form joined by " | ", so a bare "rede" shows all its
    // subcommands.
    if (!usos.isEmpty())
        resultado.erro = QStringLiteral("uso: %1 (veja zunda-cli %2 --help)").arg(usos.join(QStringLiteral(" | ")), primeiro);
    resultado.imprime(primeiro, emJson);
    return resultado.saida;
}

// As opções comuns antes do subcomando ("--uf 23 status") passam para depois dele.
QStringList LinhaDeComando::subcomandoPrimeiro(const QStringList &argumentos)
{
    // The dash forms of the common options that take a value: --uf, --dir and --driver.
    QStringList comValor;
    for (const QCommandLineOption &opcao : opcoesComuns())
        if (!opcao.valueName().isEmpty())
            for (const QString &nome : opcao.names())
                comValor << (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
    int indice = 0;
    while (indice < argumentos.size() && argumentos.at(indice).startsWith(QLatin1Char('-')))
        indice += comValor.contains(argumentos.at(indice)) ? 2 : 1;
    // Nothing moves when the line already starts with a word or holds only options.
    if (indice == 0 || indice >= argumentos.size())
        return argumentos;
    const Subcomando *subcomando = encontra(argumentos.mid(indice));
    // An unknown word is moved alone, so the error later names it as the first argument.
    const int palavras = subcomando ? subcomando->nome.count(QLatin1Char(' ')) + 1 : 1;
    return argumentos.mid(indice, palavras) + argumentos.mid(0, indice) + argumentos.mid(indice + palavras);
}

std::unique_ptr<QCoreApplication> LinhaDeComando::criaAplicacao(int &argc, char **argv)
{
    // Antes da aplicação: nem a partida da gráfica escreve no terminal.
    qInstallMessageHandler(descartaMensagem);
    QStringList argumentos;
    // argv[0] is the program and is skipped.
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const Subcomando *subcomando = encontra(subcomandoPrimeiro(argumentos));
    // Sem o módulo, a aplicação comum: o subcomando diz depois por que não roda.
    ModuloGrafico *modulo = subcomando && subcomando->grafico ? ModuloGrafico::carrega(nullptr) : nullptr;
    if (modulo)
        return std::unique_ptr<QCoreApplication>(modulo->criaAplicacao(argc, argv));
    return std::make_unique<QCoreApplication>(argc, argv);
}

// O nome mais longo cujas palavras abrem a linha ("rede configurar" antes de "rede").
const Subcomando *LinhaDeComando::encontra(const QStringList &argumentos)
{
    const Subcomando *achado = nullptr;
    for (const Subcomando &subcomando : TabelaDeSubcomandos::subcomandos()) {
        const QStringList palavras = subcomando.nome.split(QLatin1Char(' '));
        // A table name longer than the line gives a shorter slice that cannot compare equal; on
        // equal word counts the first entry in table order is kept.
        if (argumentos.mid(0, palavras.size()) == palavras
            && (!achado || palavras.size() > achado->nome.count(QLatin1Char(' ')) + 1))
            achado = &subcomando;
    }
    return achado;
}

QList<QCommandLineOption> LinhaDeComando::opcoesDe(const Subcomando &subcomando)
{
    // Order in the help: common options, then the code options, then the subcommand's own.
    QList<QCommandLineOption> opcoes = opcoesComuns();
    if (subcomando.codigo != Subcomando::SemCodigo)
        opcoes << opcoesDoCodigo();
    return opcoes + subcomando.opcoes;
}

bool LinhaDeComando::leUf(const ExecucaoDoSubcomando &execucao, int *uf, QString *erro)
{
    // --uf wins over ZUNDA_UF; an empty value keeps the caller's default.
    const QString informada = execucao.tem(opcaoUf) ? execucao.valor(opcaoUf) : qEnvironmentVariable("ZUNDA_UF");
    if (informada.isEmpty())
        return true;
    bool ok = false;
    const int codigo = informada.toInt(&ok, 10);
    // The text must parse as a base-10 integer that InterpretadorDeEstado knows; otherwise the
    // error quotes it as typed.
    if (!ok || !InterpretadorDeEstado::ufConhecida(codigo)) {
        *erro = QStringLiteral("UF desconhecida: %1 (o código IBGE, como 35 ou 23)").arg(informada);
        return false;
    }
    *uf = codigo;
    return true;
}

// Um subcomando que só lê roda também sem onde escrever (usuário da monitoração sem home): o ini
// falta ou é só lido, e o log não é gravado.
bool LinhaDeComando::preparaRuntime(const QString &diretorio, bool soLeitura, QString *erro)
{
    // mkpath's result is not checked; for read-only subcommands a directory that cannot be created
    // or written is tolerated.
    QDir().mkpath(diretorio);
    if (!soLeitura && (!QFileInfo(diretorio).isDir() || !QFileInfo(diretorio).isWritable())) {
        *erro = QStringLiteral("diretório de dados sem permissão de escrita: %1").arg(diretorio);
        return false;
    }
    PerfilDeExecucao perfil = PerfilDeExecucao::zunda(diretorio);
    perfil.padraoArquivoLog = QStringLiteral("zunda-cli-%04d%02d%02d.log");
    // The profile is set before instancia() is called, so what instancia() sets up sees this
    // directory and log name.
    Inicializador::definePerfil(perfil);
    Inicializador::instancia();
    return true;
}

int LinhaDeComando::termina(const ResultadoDoComando &resultado, const Subcomando &subcomando, bool emJson,
                            const QString &formato)
{
    VerificacaoDeSaude::Formato lido = VerificacaoDeSaude::Plugin;
    // O erro de uso traz o motivo em `erro`; o CRITICAL da verificação, também 2, traz a linha dela.
    const bool desconhecido =
        subcomando.monitoracao && resultado.saida == ResultadoDoComando::Uso && !resultado.erro.isEmpty();
    if (desconhecido)
        VerificacaoDeSaude::leFormato(formato, &lido);
    const ResultadoDoComando final = desconhecido ? VerificacaoDeSaude::desconhecido(resultado, lido) : resultado;
    final.imprime(subcomando.nome, emJson);
    return final.saida;
}

QString LinhaDeComando::textoDasSaidas()
{
    // Codes shared by subcommands that declare no saidas of their own.
    return QStringLiteral("Saída:\n")
           + linhaDeAjuda(QStringLiteral("0"), QStringLiteral("o equipamento aceitou"))
           + linhaDeAjuda(QStringLiteral("1"), QStringLiteral("o equipamento recusou (o código e a mensagem dele "
                                                              "são impressos)"))
           + linhaDeAjuda(QStringLiteral("2"), QStringLiteral("uso errado ou entrada inválida; nada foi enviado ao "
                                                              "equipamento"))
           + linhaDeAjuda(QStringLiteral("3"), QStringLiteral("sem resposta do equipamento ou sem a biblioteca do "
                                                              "driver (com o motivo)"))
           + linhaDeAjuda(QStringLiteral("4"), QStringLiteral("o equipamento respondeu, mas o arquivo pedido (--saida, "
                                                              "--destino) não pôde ser gravado"));
}

QString LinhaDeComando::ajudaGeral()
{
    QString texto = QStringLiteral("Uso: zunda-cli SUBCOMANDO [OPÇÕES] [ARGUMENTOS]\n\n")
                    + quebra(QStringLiteral("Opera o equipamento fiscal SAT / MF-e pela biblioteca do driver, como "
                                            "o Zunda, de um terminal, de um script ou da monitoração."),
                             larguraDaAjuda, 0)
                    + QStringLiteral("\n\nSubcomandos:\n");
    // Every subcommand in the table is listed, in table order.
    for (const Subcomando &subcomando : TabelaDeSubcomandos::subcomandos())
        texto += linhaDeAjuda((subcomando.nome + QLatin1Char(' ') + subcomando.argumentos).trimmed(), subcomando.resumo);
    texto += QStringLiteral("\nOpções de todos os subcomandos:\n") + textoDasOpcoes(opcoesComuns());
    texto += QStringLiteral("\n")
             + quebra(QStringLiteral("O código de ativação nunca vai na linha de comando: vem de --codigo-arquivo, "
                                     "de --codigo-stdin, da variável ZUNDA_CODIGO ou do que o Zunda guardou."),
                      larguraDaAjuda, 0)
             + QStringLiteral("\n\n") + textoDasSaidas()
             + QStringLiteral("  verificar: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN.\n"
                              "  extrato: 0 gravado, 2 entrada inválida (nada gravado), 3 módulo gráfico não carregado, 4 falha ao "
                              "gravar.\n\n"
                              "Veja zunda-cli SUBCOMANDO --help.\n");
    return texto;
}

QString LinhaDeComando::ajudaDe(const Subcomando &subcomando)
{
    QString texto = QStringLiteral("Uso: zunda-cli %1 [OPÇÕES]\n\n")
                        .arg((subcomando.nome + QLatin1Char(' ') + subcomando.argumentos).trimmed())
                    + quebra(subcomando.descricao, larguraDaAjuda, 0) + QStringLiteral("\n\nOpções:\n")
                    + textoDasOpcoes(opcoesDe(subcomando));
    // The note about code sources appears only for subcommands that use the code.
    if (subcomando.codigo != Subcomando::SemCodigo)
        texto += QStringLiteral("\n")
                 + quebra(QStringLiteral("Sem --codigo-arquivo nem --codigo-stdin, o código vem de ZUNDA_CODIGO ou "
                                         "do que o Zunda guardou."),
                          larguraDaAjuda, 0)
                 + QStringLiteral("\n");
    if (subcomando.saidas.isEmpty())
        return texto + QStringLiteral("\n") + textoDasSaidas();
    texto += QStringLiteral("\nSaída:\n");
    for (const QString &saida : subcomando.saidas)
        texto += linhaDeAjuda(saida.section(QLatin1Char(' '), 0, 0), saida.section(QLatin1Char(' '), 1));
    return texto;
}
