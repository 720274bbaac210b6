/*
 * Drives the functions page. Each button builds a request map with a "funcao" key, adds activation
 * codes or a typed code where needed, and passes it to iniciaConsulta. The sale dialog held as a
 * member raises its own signals, which come back here as sale, cancellation and session-lookup
 * requests. When the controllers finish, reportaFim routes the results: sale, cancellation and
 * session answers go back to the dialog, tables and name/value lists go to the results window, and
 * everything else ends through encerraConsulta, with oversized messages shown in slices.
 */
#include "ViewFuncoes.h"

#include "ControleFuncoes.h"
#include "DialogFuncao.h"
#include "ITelaDaInterface.h"
#include "ListaInWindow.h"
#include "ListasDaTela.h"
#include "PreviaDoExtrato.h"
#include "TabelaDeTexto.h"
#include "dialogProgress.h"
#include "ui_mainWindow2.h"

#include <QApplication>

namespace {

// Longest message, in characters, that reportaFim lets encerraConsulta show. mostraTextoLongo
// splits longer text into boxes of this size, so 2500 characters make boxes of 1000, 1000 and 500.
constexpr int tamanhoDaCaixa = 1000;

// Reads one results field as text. Every text read of the results map in this file goes through
// it; the session number is read separately as an int.
QString texto(const IC_param &resultados, const QString &chave)
{
    return resultados.value(chave).toString();
}

// Palavras das mensagens do equipamento que indicam operação feita.
bool indicaConclusao(const QString &mensagem)
{
    // Case-insensitive substring match against the device message, so "Operação concluída" is
    // caught by "concl". The first word found returns true.
    for (const char *palavra : {"suces", "complet", "concl", "Alerta"}) {
        if (mensagem.contains(QLatin1String(palavra), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

ViewFuncoes::ViewFuncoes(Ui::mainWindow2 *form, IControl *controle)
    : ViewDaJanela(QStringLiteral("ViewFuncoes"), form, controle)
{
    conectaBotoes();
    listas::preenche(m_form->comboBox_tipoCodigo, listas::tiposDeCodigo(), 0);
    // The three dialog links need the controller's own signals and slot, so they are made only
    // when the controller is a ControleFuncoes. With any other IControl the sale dialog gets no
    // recovery progress and no session number, and its stop request goes nowhere.
    if (auto *funcoes = qobject_cast<ControleFuncoes *>(controle)) {
        exigeConexaoDe(connect(funcoes, &ControleFuncoes::recuperandoResposta, &m_dialogVenda,
                               &DialogVenda::mostraAndamentoDaRecuperacao),
                       QStringLiteral("recuperandoResposta"));
        exigeConexaoDe(connect(funcoes, &ControleFuncoes::enviandoNaSessao, &m_dialogVenda,
                               &DialogVenda::guardaSessaoDoEnvio),
                       QStringLiteral("enviandoNaSessao"));
        // Direta: a thread dos controladores está presa na consulta que o pedido interrompe.
        exigeConexaoDe(connect(&m_dialogVenda, &DialogVenda::paraDeEsperar, funcoes, &ControleFuncoes::paraDeEsperar,
                               Qt::DirectConnection),
                       QStringLiteral("paraDeEsperar"));
    }
}

void ViewFuncoes::conectaBotoes()
{
    // Each row pairs a form button with its slot and with the text exigeConexaoDe receives for
    // that link. A new button needs one row here and its slot in the header.
    const struct
    {
        QPushButton *botao;
        void (ViewFuncoes::*slot)();
        const char *descricao;
    } botoes[] = {
        {m_form->pushButton_ConsultaMFE, &ViewFuncoes::on_pushButton_ConsultaMFE_clicked, "pushButton_ConsultaMFE::clicked"},
        {m_form->pushButton_EstadoOperacional, &ViewFuncoes::on_pushButton_EstadoOperacional_clicked,
         "pushButton_EstadoOperacional::clicked"},
        {m_form->pushButton_Log, &ViewFuncoes::on_pushButton_Log_clicked, "pushButton_Log::clicked"},
        {m_form->pushButton_BloquearMFE, &ViewFuncoes::on_pushButton_BloquearMFE_clicked, "pushButton_BloquearMFE::clicked"},
        {m_form->pushButton_DesbloquearMFE, &ViewFuncoes::on_pushButton_DesbloquearMFE_clicked,
         "pushButton_DesbloquearMFE::clicked"},
        {m_form->pushButton_Atualizar, &ViewFuncoes::on_pushButton_Atualizar_clicked,
         "on_pushButton_Atualizar_clicked::clicked"},
        {m_form->pushButton_Vender, &ViewFuncoes::on_pushButton_Vender_clicked, "on_pushButton_Vender_clicked::clicked"},
        {m_form->pushButton_CancelarVenda, &ViewFuncoes::on_pushButton_CancelarVenda_clicked,
         "on_pushButton_CancelarVenda_clicked::clicked"},
        {m_form->pushButton_VerExtrato, &ViewFuncoes::on_pushButton_VerExtrato_clicked,
         "on_pushButton_VerExtrato_clicked::clicked"},
        {m_form->pushButton_ConsultarSessao, &ViewFuncoes::on_pushButton_ConsultarSessao_clicked,
         "on_pushButton_ConsultarSessao_clicked::clicked"},
    };
    for (const auto &ligacao : botoes)
        exigeConexaoDe(connect(ligacao.botao, &QPushButton::clicked, this, ligacao.slot),
                       QLatin1String(ligacao.descricao));
    // The sale dialog's requests come back through these slots. enviaRespostaCFe, emitted by
    // respondeAoDialogo, carries the device answer into the dialog's on_resposta.
    exigeConexaoDe(connect(&m_dialogVenda, &DialogVenda::enviaDadoVendaCFe, this, &ViewFuncoes::on_enviaDadoVendaCFe),
                   QStringLiteral("on_enviaDadoVendaCFe::clicked"));
    exigeConexaoDe(connect(&m_dialogVenda, &DialogVenda::enviaDadoCancelamentoCFe, this,
                           &ViewFuncoes::on_enviaDadoCancelamentoCFe),
                   QStringLiteral("on_enviaDadoCancelamentoCFe::clicked"));
    exigeConexaoDe(connect(this, &ViewFuncoes::enviaRespostaCFe, &m_dialogVenda, &DialogVenda::on_resposta),
                   QStringLiteral("on_resposta::clicked"));
    exigeConexaoDe(connect(&m_dialogVenda, &DialogVenda::consultaSessao, this, &ViewFuncoes::on_consultaSessao),
                   QStringLiteral("on_consultaSessao::clicked"));
}

// Request for functions that carry only their name plus the activation codes added by
// insereCodigosDaAtivacao.
void ViewFuncoes::enviaComCodigoDaAtivacao(const QString &funcao)
{
    IC_param pedido;
    pedido.insert(QStringLiteral("funcao"), funcao);
    insereCodigosDaAtivacao(pedido);
    iniciaConsulta(pedido);
}

void ViewFuncoes::on_pushButton_ConsultaMFE_clicked()
{
    // Sent with the function name alone; no activation code goes with this query.
    iniciaConsulta({{QStringLiteral("funcao"), QStringLiteral("ConsultaMFE")}});
}

void ViewFuncoes::on_pushButton_Atualizar_clicked()
{
    enviaComCodigoDaAtivacao(QStringLiteral("Atualizar"));
}

// Bloqueado, o equipamento recusa todas as vendas da loja até o desbloqueio: só com confirmação.
void ViewFuncoes::on_pushButton_BloquearMFE_clicked()
{
    const auto resposta = ITelaDaInterface::instalada()->perguntaSimOuCancela(
        QStringLiteral("Bloquear o equipamento impede todas as vendas da loja até que ele seja desbloqueado.\n"
                       "Bloquear mesmo assim?"));
    if (resposta == ITelaDaInterface::RespostaSim)
        enviaComCodigoDaAtivacao(QStringLiteral("BloquearMFE"));
}

void ViewFuncoes::on_pushButton_DesbloquearMFE_clicked()
{
    enviaComCodigoDaAtivacao(QStringLiteral("DesbloquearMFE"));
}

// Runs the code dialog modally. On acceptance the typed code and its confirmation go into the
// request as "codigo" and "confCod", and the dialog's pair is handed to guardaCodigoSeAceito;
// reportaFim later calls confirmaCodigo with the results. A cancelled dialog leaves the request
// untouched.
bool ViewFuncoes::pedeCodigo(IC_param &pedido)
{
    DialogFuncao dialogo;
    dialogo.defineModoCodigo();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    pedido.insert(QStringLiteral("codigo"), dialogo.codigoInformado());
    pedido.insert(QStringLiteral("confCod"), dialogo.confirmacaoInformada());
    guardaCodigoSeAceito(dialogo.parParaGuardar());
    return true;
}

void ViewFuncoes::on_pushButton_EstadoOperacional_clicked()
{
    IC_param pedido;
    if (!pedeCodigo(pedido))
        return;
    pedido.insert(QStringLiteral("funcao"), QStringLiteral("EstadoOperacional"));
    // The state number is what listas::numeroInicial reads from the current text of the state
    // combo.
    pedido.insert(QStringLiteral("estado"), listas::numeroInicial(m_form->comboBox_estado->currentText()));
    iniciaConsulta(pedido);
}

void ViewFuncoes::on_pushButton_Log_clicked()
{
    IC_param pedido;
    if (!pedeCodigo(pedido))
        return;
    pedido.insert(QStringLiteral("funcao"), QStringLiteral("Log"));
    // Asks for the log without Base64 decoding. When the results do carry a "logDecod" field,
    // mostraResultadoConcluido lists it in one column.
    pedido.insert(QStringLiteral("decodBase64"), QStringLiteral("nao"));
    iniciaConsulta(pedido);
}

// Nenhum botão do formulário leva a este slot; fica vazio.
void ViewFuncoes::on_pushButton_Limpar_clicked()
{
}

void ViewFuncoes::mostraVenda(bool cancelamento)
{
    // The mode is set before show, so the dialog opens already as sale or cancellation. show is
    // not modal: the dialog then waits for the user and talks back through its signals.
    m_dialogVenda.defineModoCancelamento(cancelamento);
    m_dialogVenda.show();
}

void ViewFuncoes::on_pushButton_Vender_clicked()
{
    mostraVenda(false);
}

// Um CF-e gravado antes (resultCFe/, para_cancelar/ ou outro lugar) na prévia do extrato.
void ViewFuncoes::on_pushButton_VerExtrato_clicked()
{
    const QString caminho = ITelaDaInterface::instalada()->escolheArquivoParaAbrir(
        m_form->pushButton_VerExtrato, QStringLiteral("Files (*.xml)"), QString());
    // An empty path means the chooser closed without a choice, and nothing is shown.
    if (!caminho.isEmpty())
        PreviaDoExtrato::mostraArquivo(m_form->pushButton_VerExtrato->window(), caminho);
}

void ViewFuncoes::on_pushButton_CancelarVenda_clicked()
{
    mostraVenda(true);
}

// A venda que ficou sem desfecho é conferida pelo diálogo da venda, que grava o CF-e encontrado.
void ViewFuncoes::on_pushButton_ConsultarSessao_clicked()
{
    // Opens in sale mode and then moves focus to the session field. The lookup itself starts only
    // when the dialog emits consultaSessao.
    mostraVenda(false);
    m_dialogVenda.focaSessao();
}

// Common base of the sale and cancellation requests: function name, activation codes and the XML
// the dialog holds, under "conteudoXml".
IC_param ViewFuncoes::pedidoDoDialogoDeVenda(const QString &funcao) const
{
    IC_param pedido;
    pedido.insert(QStringLiteral("funcao"), funcao);
    insereCodigosDaAtivacao(pedido);
    pedido.insert(QStringLiteral("conteudoXml"), m_dialogVenda.xmlCarregado());
    return pedido;
}

void ViewFuncoes::on_enviaDadoVendaCFe()
{
    iniciaConsulta(pedidoDoDialogoDeVenda(QStringLiteral("EnviarDadosVenda")));
}

void ViewFuncoes::on_consultaSessao(int sessao)
{
    IC_param pedido;
    pedido.insert(QStringLiteral("funcao"), QStringLiteral("ConsultarSessao"));
    insereCodigosDaAtivacao(pedido);
    // The session number travels in the request. respondeAoDialogo reads it back from the results
    // as an int to show the answer for that session.
    pedido.insert(QStringLiteral("sessaoConsultada"), sessao);
    iniciaConsulta(pedido);
}

// O cancelamento leva a chave da última venda respondida.
void ViewFuncoes::on_enviaDadoCancelamentoCFe()
{
    IC_param pedido = pedidoDoDialogoDeVenda(QStringLiteral("CancelarUltimaVenda"));
    pedido.insert(QStringLiteral("chaveCFe"), m_dialogVenda.chaveConsulta());
    iniciaConsulta(pedido);
}

void ViewFuncoes::reportaFim(IC_param resultados)
{
    qDebug("[ViewFuncoes] reportaFim()");
    // The code confirmation, re-enabling the main window and restoring the cursor all happen
    // before any routing. That way every branch below, including the early returns, leaves the
    // window usable.
    confirmaCodigo(resultados);
    ITelaDaInterface *tela = ITelaDaInterface::instalada();
    tela->habilitaJanelaPrincipal(true);
    tela->mostraCursorNormal();

    const QString funcao = texto(resultados, QStringLiteral("funcao"));
    // These three functions answer to the sale dialog and end there; none of the message handling
    // below runs for them.
    if (funcao == QLatin1String("EnviarDadosVenda") || funcao == QLatin1String("CancelarUltimaVenda")
        || funcao == QLatin1String("ConsultarSessao")) {
        respondeAoDialogo(resultados);
        return;
    }

    QString mensagem;
    // A device message keeps its text only when indicaConclusao finds a completion word; then a
    // table or list may replace it entirely. A message without those words is cleared, so the loop
    // below tries the parsed fields first.
    if (resultados.contains(QStringLiteral("msgRetornoSAT"))) {
        mensagem = texto(resultados, QStringLiteral("msgRetornoSAT"));
        if (indicaConclusao(mensagem)) {
            if (mostraResultadoConcluido(resultados))
                return;
        } else {
            mensagem.clear();
        }
    } else if (texto(resultados, QStringLiteral("resultado")) == QLatin1String("falha")) {
        mensagem = QStringLiteral("Erro de Operação");
    }

    // Takes the first non-empty field of the three, and only while nothing has been chosen. For
    // example, with nomeParseRetorno empty and valoresRetornados set, valoresRetornados is kept.
    for (const char *chave : {"nomeParseRetorno", "valoresRetornados", "msgRetornoSAT"}) {
        if (!mensagem.isEmpty())
            break;
        mensagem = texto(resultados, QLatin1String(chave));
    }

    // The chosen message only decides the path. Up to tamanhoDaCaixa characters, the whole results
    // go to encerraConsulta; longer text is shown in slices and encerraConsulta is not called.
    if (mensagem.size() <= tamanhoDaCaixa)
        encerraConsulta(resultados);
    else
        mostraTextoLongo(mensagem);
}

// Operação concluída: a tabela, a lista ou a resposta da venda tomam o lugar da mensagem comum.
bool ViewFuncoes::mostraResultadoConcluido(const IC_param &resultados)
{
    const QString funcao = texto(resultados, QStringLiteral("funcao"));
    // A "tabela" field takes precedence over everything else and is always reported as shown. The
    // title stays empty for functions other than Log and EstadoOperacional.
    if (resultados.contains(QStringLiteral("tabela"))) {
        QString titulo;
        if (funcao == QLatin1String("Log"))
            titulo = QStringLiteral("LOG");
        else if (funcao == QLatin1String("EstadoOperacional"))
            titulo = QStringLiteral("ESTADO OPERACIONAL");
        listaTabela(resultados, QStringLiteral("tabela"), titulo);
        return true;
    }
    if (resultados.contains(QStringLiteral("logDecod"))) {
        // The decoded log is listed but false is returned, so reportaFim still goes on to show the
        // message.
        listaResultado(resultados, QStringLiteral("logDecod"), 1, QString());
        return false;
    }
    if (!resultados.contains(QStringLiteral("funcao")))
        return false;
    if (funcao == QLatin1String("EstadoOperacional")) {
        // EstadoOperacional without a table is shown as name/value pairs split at each line's
        // first colon.
        listaResultado(resultados, QStringLiteral("nomeParseRetorno"), 2, QStringLiteral(":"));
        return true;
    }
    return false;
}

// Venda sem resposta: o diálogo mostra o desfecho da consulta pela sessão; recuperada, a resposta
// segue como se tivesse vindo na hora. Uma recusa fica no diálogo depois da caixa fechada.
void ViewFuncoes::respondeAoDialogo(const IC_param &resultados)
{
    const QString recuperacao = texto(resultados, QStringLiteral("recuperacao"));
    if (!recuperacao.isEmpty())
        m_dialogVenda.mostraDesfechoDaRecuperacao(recuperacao, texto(resultados, QStringLiteral("explicacaoRecuperacao")));
    const LeitorDaResposta lida = resposta(resultados);
    // An answer counts only when there is text and the reader does not mark that text as coming
    // from the driver.
    const bool comResposta = !lida.texto().isEmpty() && !lida.textoDoDriver();
    // After a recovery attempt, the answer reaches the dialog only when the outcome is
    // "recuperada". Any other outcome is left to the text shown above, and encerraConsulta is not
    // called for it.
    if (comResposta && (recuperacao.isEmpty() || recuperacao == QLatin1String("recuperada"))) {
        // A session lookup shows its answer under the session number from the results. A sale or
        // cancellation answer goes through enviaRespostaCFe to the dialog.
        if (texto(resultados, QStringLiteral("funcao")) == QLatin1String("ConsultarSessao"))
            m_dialogVenda.mostraRespostaDaSessao(lida.texto(), resultados.value(QStringLiteral("sessaoConsultada")).toInt());
        else
            emit enviaRespostaCFe(lida.texto());
        // A rejected answer also ends the query, so the box closes over a dialog that still shows
        // the explanation.
        if (!lida.aceita()) {
            m_dialogVenda.mostraExplicacao(textoDoResultado(lida));
            encerraConsulta(resultados);
        }
    } else if (recuperacao.isEmpty()) {
        encerraConsulta(resultados);
    }
    // Reached on every path, so the dialog always leaves its sending state.
    m_dialogVenda.terminaEnvio();
}

void ViewFuncoes::mostraTextoLongo(const QString &texto)
{
    // Boxes come one after another, with pending events processed between them.
    for (int inicio = 0; inicio < texto.size(); inicio += tamanhoDaCaixa) {
        ITelaDaInterface::instalada()->mostraCaixaSimples(texto.mid(inicio, tamanhoDaCaixa));
        QApplication::processEvents();
    }
}

void ViewFuncoes::avisaChaveAusente(const QString &mensagem)
{
    qWarning("%s", qUtf8Printable(mensagem));
    ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Erro"), mensagem);
}

void ViewFuncoes::listaResultado(const IC_param &resultados, const QString &chave, int colunas,
                                 const QString &separador)
{
    // A missing key is logged and shown in a warning box, and the list is left as it was.
    if (!resultados.contains(chave)) {
        avisaChaveAusente(QStringLiteral("[ViewFuncoes] resultados não contém %1").arg(chave));
        return;
    }
    // Headers are set only for one or two columns; any other count leaves the cleared list without
    // headers.
    listaDeResultados->limpa(colunas);
    if (colunas == 2) {
        listaDeResultados->defineCabecalho(QStringLiteral("Nome"), 0);
        listaDeResultados->defineCabecalho(QStringLiteral("Valor"), 1);
    } else if (colunas == 1) {
        listaDeResultados->defineCabecalho(QStringLiteral("Log"), 0);
    }
    const QStringList linhas = texto(resultados, chave).split(QLatin1Char('\n'));
    // Só o primeiro separador divide nome e valor: um valor como o endereço MAC tem os seus.
    for (const QString &linha : linhas) {
        // With separator ":", the line "MAC:0A:1B" becomes "MAC" and "0A:1B". A line without the
        // separator becomes a one-cell row, and an empty separator adds each line as plain text.
        const int posicao = separador.isEmpty() ? -1 : linha.indexOf(separador);
        if (separador.isEmpty())
            listaDeResultados->adicionaTexto(linha);
        else if (posicao < 0)
            listaDeResultados->adicionaLinha({linha});
        else
            listaDeResultados->adicionaLinha({linha.left(posicao), linha.mid(posicao + separador.size())});
    }
    listaDeResultados->show();
    listaDeResultados->ajustaTamanho();
}

// Texto de tabela: a primeira linha é o cabeçalho.
void ViewFuncoes::listaTabela(const IC_param &resultados, const QString &chave, const QString &titulo)
{
    const LeitorDaResposta lida = resposta(resultados);
    // The code-and-message box appears only when both parts are present, and it shows before the
    // table key is checked.
    if (!lida.codigoDaSefaz().isEmpty() && !lida.mensagemDaSefaz().isEmpty())
        ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao, QStringLiteral("Mensagem Sefaz"),
                                                   lida.codigoDaSefaz() + QStringLiteral(" - ") + lida.mensagemDaSefaz());
    // The title is set even when the key is missing and the method returns early.
    listaDeResultados->setWindowTitle(titulo);
    if (!resultados.contains(chave)) {
        avisaChaveAusente(QStringLiteral("[ViewFuncoes] listaTabela(): resultados não contém %1").arg(chave));
        return;
    }

    // TabelaDeTexto::linhas splits the text into rows of cells. Row 0 sets the column count and
    // headers, so text with one header line and two data lines gives a two-row list.
    const QList<QStringList> linhas = TabelaDeTexto::linhas(texto(resultados, chave));
    // The progress dialog runs from 0 to the row count, has no parent here, and is deleted right
    // after the loop.
    auto *progresso = new dialogProgress;
    progresso->show();
    progresso->defineFaixa(0, linhas.size());
    progresso->defineValor(0);
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList &celulas = linhas.at(i);
        if (i == 0) {
            listaDeResultados->limpa(celulas.size());
            for (int coluna = 0; coluna < celulas.size(); ++coluna)
                listaDeResultados->defineCabecalho(celulas.at(coluna), coluna);
        } else {
            listaDeResultados->adicionaLinha(celulas);
        }
        progresso->defineValor(i + 1);
    }
    delete progresso;
    listaDeResultados->show();
    listaDeResultados->ajustaTamanho();
}
