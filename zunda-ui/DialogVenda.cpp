/*
 * Loads a sale or cancellation XML from disk, hands it out through signals, and turns the
 * equipment's reply into screen text, saved files and a ready-made cancellation request. A send
 * starts at the Enviar or Consultar Sessão click with comecaEnvio. The outside answers through the
 * public slots: on_resposta or mostraRespostaDaSessao for a reply, the recovery slots while a lost
 * reply is being looked for, and terminaEnvio to give the controls back. mostraResposta decides
 * whether a reply carries a CF-e, and guardaCFe decodes it, writes it under resultCFe and, for a
 * sale, prepares the request that gerarXmlCancelamento writes to para_cancelar.
 */
#include "DialogVenda.h"

#include "Codificacao.h"
#include "ConferenciaNaTela.h"
#include "Estilos.h"
#include "GravacaoNoDestino.h"
#include "ITelaDaInterface.h"
#include "PreviaDoExtrato.h"
#include "ui_DialogVenda.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace {

// Both folders are relative to the process's current directory; absoluteFilePath later turns them
// into full paths for messages and the browser.
const QString pastaDasRespostas = QStringLiteral("resultCFe");
const QString pastaDosCancelamentos = QStringLiteral("para_cancelar");

// UTF-8 quando os bytes são UTF-8 válido (o caso dos documentos fiscais); senão, Latin-1.
// O texto vai até o primeiro byte nulo.
QString textoDosBytes(const QByteArray &bytes)
{
    // Building a QByteArray from the raw pointer stops at the first NUL: the bytes "ab\0cd" become
    // "ab".
    const QByteArray ateONulo(bytes.constData());
    QTextCodec::ConverterState estado;
    const QString texto = QTextCodec::codecForName("UTF-8")->toUnicode(ateONulo.constData(), ateONulo.size(), &estado);
    // Any byte sequence invalid as UTF-8 counts in invalidChars; a lone 0xE9, for instance, sends
    // the whole text through Latin-1, where it reads as "é".
    return estado.invalidChars == 0 ? texto : QString::fromLatin1(ateONulo);
}

void garantePasta(const QString &pasta)
{
    if (QDir(pasta).exists())
        return;
    QDir().mkpath(pasta);
    qDebug("create diretory");
}

// Nomes montados com a resposta do equipamento ou com o arquivo escolhido não podem sair da pasta.
bool ehNomeSimples(const QString &nome)
{
    // The name must stay a single entry inside the target folder: "venda.xml" passes, while "",
    // ".", "..", "../x", "a\\b" or any name with an embedded NUL is refused.
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..")
           && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) && !nome.contains(QChar(0));
}

// Returns true when the name is refused, after telling the operator; callers stop without writing
// anything.
bool recusaNomeInseguro(const QString &nome)
{
    if (ehNomeSimples(nome))
        return false;
    ITelaDaInterface::instalada()->mostraCaixa(
        ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Falha na gravação"),
        QStringLiteral("Nome de arquivo recusado: \"%1\".\nNada foi gravado.").arg(nome));
    return true;
}

// Um arquivo da venda que não chega ao disco não passa calado: o CF-e já foi emitido, e o extrato
// de um cancelamento procura a venda ao lado.
bool gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    // grava reports its failure text in erro, which goes both to the debug log and to the warning
    // box, together with the target's file name only.
    QString erro;
    if (GravacaoNoDestino::grava(caminho, bytes, &erro))
        return true;
    qDebug("open error: %s", qUtf8Printable(erro));
    ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Falha na gravação"),
                                               QStringLiteral("%1 não foi gravado: %2.").arg(QFileInfo(caminho).fileName(), erro));
    return false;
}

} // namespace

DialogVenda::DialogVenda(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogVenda)
{
    ui->setupUi(this);
    // Parented to the dialog, so Qt deletes it with the dialog; inserted at position 1 of the main
    // layout, right below its first item.
    m_conferencia = new ConferenciaNaTela(this);
    ui->verticalLayout->insertWidget(1, m_conferencia);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    setStyleSheet(ESTILO_PAGINAS);
}

DialogVenda::~DialogVenda()
{
    // Only ui is deleted by hand; the other widgets belong to the dialog.
    delete ui;
}

void DialogVenda::defineModoCancelamento(bool cancelamento)
{
    // The mode decides, on the next show, whether the pending cancellation is preloaded and the
    // generation button hidden, and later which signal Enviar emits and where the file dialog
    // opens.
    m_modoCancelamento = cancelamento;
    setWindowTitle(cancelamento ? QStringLiteral("Cancelamento da última venda") : QStringLiteral("Venda de teste"));
}

QString DialogVenda::xmlCarregado() const
{
    return m_xmlCarregado;
}

QString DialogVenda::chaveConsulta() const
{
    return m_chave;
}

void DialogVenda::focaSessao()
{
    ui->spinBox_sessao->setFocus();
    ui->spinBox_sessao->selectAll();
}

void DialogVenda::atualizaBotoes()
{
    // The only place that derives button states from the flags, so every flag change is followed
    // by a call here. While a request is out, Enviar, Abrir, Consultar Sessão and cancellation
    // generation stay off; Parar de Esperar is on only during a recovery.
    ui->pushButton_Enviar->setEnabled(!m_enviando && m_temArquivo);
    ui->pushButton_abrirArquivo->setEnabled(!m_enviando);
    ui->pushButton_gerarXmlCancelamento->setEnabled(!m_enviando && m_vendaAceitaNaTela);
    ui->pushButton_consultarSessao->setEnabled(!m_enviando);
    ui->pushButton_pararDeEsperar->setEnabled(m_recuperando);
}

void DialogVenda::showEvent(QShowEvent *evento)
{
    // Every show starts from an empty form: reply, path and conference are cleared, and Enviar
    // stays off until a file is loaded again.
    ui->pushButton_abrirBrowser->setEnabled(false);
    ui->pushButton_verExtrato->setEnabled(false);
    ui->textEdit_resp->clear();
    ui->lineEdit_path->clear();
    m_temArquivo = false;
    m_vendaAceitaNaTela = false;
    m_conferencia->limpa();
    atualizaBotoes();
    // A request still out keeps its recovery line, so reopening the dialog does not hide that it
    // is waiting.
    if (!m_enviando)
        ui->label_recuperacao->clear();
    ui->pushButton_gerarXmlCancelamento->setVisible(!m_modoCancelamento);
    // O cancelamento começa com o pedido gerado para a última venda, pronto para enviar.
    if (m_modoCancelamento && QFile::exists(m_cancelamentoDaVenda))
        carregaArquivo(m_cancelamentoDaVenda);
    QDialog::showEvent(evento);
}

// No cancelamento, o diálogo de arquivo começa na pasta dos pedidos de cancelamento, não ao lado das vendas.
void DialogVenda::on_pushButton_abrirArquivo_clicked()
{
    // In sale mode the folder stays empty, and the starting folder is left to
    // escolheArquivoParaAbrir.
    QString pasta;
    if (m_modoCancelamento)
        pasta = m_cancelamentoDaVenda.isEmpty() ? QFileInfo(pastaDosCancelamentos).absoluteFilePath()
                                                : QFileInfo(m_cancelamentoDaVenda).absolutePath();
    const QString caminho =
        ITelaDaInterface::instalada()->escolheArquivoParaAbrir(this, QStringLiteral("Files (*.xml)"), pasta);
    if (!caminho.isEmpty())
        carregaArquivo(caminho);
}

void DialogVenda::carregaArquivo(const QString &caminho)
{
    // The path is shown before opening; on a read failure nothing else changes, including the text
    // loaded earlier.
    ui->lineEdit_path->setText(caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    const QByteArray documento = arquivo.readAll();
    // The text is what Enviar sends out, the raw bytes go to the on-screen conference, and the
    // file name later names the saved reply.
    m_xmlCarregado = textoDosBytes(documento);
    m_conferencia->confere(documento);
    m_nomeDoArquivo = QFileInfo(caminho).fileName();
    m_temArquivo = true;
    atualizaBotoes();
}

// O que estava na tela sai dela: o que aparecer depois é deste pedido.
void DialogVenda::comecaEnvio()
{
    m_enviando = true;
    // Cancellation generation stays off until this request's reply shows an accepted sale.
    m_vendaAceitaNaTela = false;
    ui->textEdit_resp->clear();
    ui->label_recuperacao->clear();
    ui->pushButton_verExtrato->setEnabled(false);
    ui->pushButton_abrirBrowser->setEnabled(false);
    atualizaBotoes();
}

void DialogVenda::terminaEnvio()
{
    // Also ends a recovery, so Parar de Esperar goes off even when no outcome slot was called.
    m_enviando = false;
    m_recuperando = false;
    atualizaBotoes();
}

void DialogVenda::guardaSessaoDoEnvio(int sessao)
{
    // Remembered to match later session replies and outcome messages to this request; the spin box
    // is set so Consultar Sessão targets it by default.
    m_sessaoDoEnvio = sessao;
    ui->spinBox_sessao->setValue(sessao);
}

void DialogVenda::on_pushButton_Enviar_clicked()
{
    // Checked again here so that no path into this slot sends twice while a request is out.
    if (m_enviando)
        return;
    if (m_xmlCarregado.isEmpty()) {
        ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Falha no envio"),
                                                   QStringLiteral("Arquivo não adicionado"));
        return;
    }
    comecaEnvio();
    // The signals carry nothing; the loaded text is available through xmlCarregado().
    if (m_modoCancelamento)
        emit enviaDadoCancelamentoCFe();
    else
        emit enviaDadoVendaCFe();
}

void DialogVenda::on_resposta(QString retorno)
{
    // The reply belongs to the request sent from this dialog, so the current mode and loaded file
    // name decide how it is stored.
    mostraResposta(retorno, m_modoCancelamento, m_nomeDoArquivo);
}

// A sessão do último envio guarda a resposta dele; outra sessão dá nome próprio aos arquivos.
void DialogVenda::mostraRespostaDaSessao(const QString &retorno, int sessao)
{
    // Example: with m_sessaoDoEnvio 12 and venda.xml loaded, a reply for session 12 is saved as
    // resp_venda.xml, while session 15 gives resp_sessao_15.xml. Family "07" marks a cancellation
    // whatever the dialog's mode.
    const bool doEnvio = sessao == m_sessaoDoEnvio && !m_nomeDoArquivo.isEmpty();
    mostraResposta(retorno, LeitorDaResposta(retorno).familia() == QLatin1String("07"),
                   doEnvio ? m_nomeDoArquivo : QStringLiteral("sessao_%1.xml").arg(sessao));
}

// Só uma venda ou um cancelamento aceitos têm CF-e: uma recusa fica na tela como veio. A resposta
// de um cancelamento só é mostrada e gravada: a venda guardada continua a última venda, e é ela que
// um novo "Enviar Cancelamento" cancela.
void DialogVenda::mostraResposta(const QString &retorno, bool cancelamento, const QString &nomeDoArquivo)
{
    // The previous outcome is withdrawn first, so a refusal leaves the extrato and cancellation
    // generation off.
    ui->textEdit_resp->setPlainText(retorno);
    ui->pushButton_verExtrato->setEnabled(false);
    m_vendaAceitaNaTela = false;
    atualizaBotoes();
    const LeitorDaResposta lida(retorno);
    const bool comCFe = lida.aceita()
                        && (lida.familia() == QLatin1String("06") || lida.familia() == QLatin1String("07"));
    if (!comCFe)
        return;
    // The summary and stored fields need the full sale field count; a cancellation does not
    // overwrite m_chave and the others, so chaveConsulta() keeps the sale's key.
    if (lida.campos().size() >= LeitorDaResposta::CamposDaVenda) {
        mostraResumo(lida);
        if (!cancelamento) {
            m_chave = lida.campo(LeitorDaResposta::ChaveConsulta);
            m_cpfCnpjCliente = lida.campo(LeitorDaResposta::CpfCnpj);
            m_total = lida.campo(LeitorDaResposta::ValorTotal);
            m_assinaturaQrCode = lida.campo(LeitorDaResposta::AssinaturaQrCode);
        }
    }
    // The CF-e field alone is enough to decode and save the document, even without the summary.
    if (lida.campos().size() >= LeitorDaResposta::ArquivoCFe)
        guardaCFe(lida.campo(LeitorDaResposta::ArquivoCFe), lida.campo(LeitorDaResposta::ChaveConsulta), cancelamento,
                  nomeDoArquivo);
}

void DialogVenda::mostraExplicacao(const QString &explicacao)
{
    // An empty line separates the explanation from the reply already shown.
    ui->textEdit_resp->append(QString());
    ui->textEdit_resp->append(explicacao);
}

void DialogVenda::mostraAndamentoDaRecuperacao(QString andamento)
{
    // Turns Parar de Esperar on through atualizaBotoes.
    m_recuperando = true;
    ui->label_recuperacao->setText(andamento);
    atualizaBotoes();
}

void DialogVenda::on_pushButton_pararDeEsperar_clicked()
{
    // Turned off at once so paraDeEsperar is not emitted twice; the label says the stop is in
    // progress until the outcome slot rewrites it.
    ui->pushButton_pararDeEsperar->setEnabled(false);
    ui->label_recuperacao->setText(QStringLiteral("Parando a consulta da sessão %1…").arg(m_sessaoDoEnvio));
    emit paraDeEsperar();
}

void DialogVenda::on_pushButton_consultarSessao_clicked()
{
    // Same guard as Enviar, one request out at a time; the session number is read from the spin
    // box at click time.
    if (m_enviando)
        return;
    comecaEnvio();
    emit consultaSessao(ui->spinBox_sessao->value());
}

// Recuperada, a resposta chega depois por on_resposta e fica ao lado desta linha; nos outros
// desfechos não há resposta, e o texto diz se é seguro enviar de novo e como conferir depois.
void DialogVenda::mostraDesfechoDaRecuperacao(const QString &desfecho, const QString &explicacao)
{
    // m_enviando is left as it is; the controls return only when terminaEnvio is called.
    m_recuperando = false;
    atualizaBotoes();
    ui->label_recuperacao->setText(explicacao);
    if (desfecho == QLatin1String("recuperada"))
        return;
    QString texto = explicacao;
    // Any outcome other than "naoEmitida" may have produced a CF-e, so the spin box is pointed
    // back at the sent session and the text says how to check it.
    if (desfecho != QLatin1String("naoEmitida")) {
        ui->spinBox_sessao->setValue(m_sessaoDoEnvio);
        texto += QStringLiteral("\nPela janela: \"Consultar Sessão\" com a sessão %1, neste diálogo ou em Funções; "
                                "o CF-e encontrado é gravado em resultCFe.")
                     .arg(m_sessaoDoEnvio);
    }
    ui->textEdit_resp->setPlainText(texto);
    // "naoEmitida" gets an information box, any other outcome a warning.
    const bool naoEmitida = desfecho == QLatin1String("naoEmitida");
    ITelaDaInterface::instalada()->mostraCaixa(
        naoEmitida ? ITelaDeConsulta::CaixaDeInformacao : ITelaDeConsulta::CaixaDeAviso,
        naoEmitida ? QStringLiteral("Nada foi emitido") : QStringLiteral("Resultado desconhecido"), texto);
}

void DialogVenda::mostraResumo(const LeitorDaResposta &lida)
{
    // A 14-digit stamp in yyyyMMddhhmmss is rewritten as yyyy/MM/dd hh:mm:ss; a stamp that does
    // not parse gives an invalid QDateTime and an empty date in the summary.
    const QString emissao = QDateTime::fromString(lida.campo(LeitorDaResposta::TimeStamp), QStringLiteral("yyyyMMddhhmmss"))
                                .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    ui->textEdit_resp->append(QString());
    ui->textEdit_resp->append(QStringLiteral("---- Informações do CFe emitido -----"));
    ui->textEdit_resp->append(QStringLiteral("Data/Hora da Emissão: %1\n"
                                             "Chave de Consulta: %2\n"
                                             "Total da CFe: %3\n"
                                             "CPF_CNPJ do Cliente: %4\n"
                                             "Assinatua QRCODE: %5\n")
                                  .arg(emissao, lida.campo(LeitorDaResposta::ChaveConsulta),
                                       lida.campo(LeitorDaResposta::ValorTotal), lida.campo(LeitorDaResposta::CpfCnpj),
                                       lida.campo(LeitorDaResposta::AssinaturaQrCode)));
}

void DialogVenda::guardaCFe(const QString &base64, const QString &chave, bool cancelamento, const QString &nomeDoArquivo)
{
    // The screen shows both the base64 text and the decoded document; the decoded bytes are what
    // gets saved.
    const QByteArray cfe = codificacao::Codificacao::decodificaBase64(base64.toLatin1());
    ui->textEdit_resp->append(QString());
    ui->textEdit_resp->append(QStringLiteral("---- XML do CFe emitido em BASE64 ----"));
    ui->textEdit_resp->append(base64);
    ui->textEdit_resp->append(QString());
    ui->textEdit_resp->append(QStringLiteral("---- XML do CFe emitido ----"));
    ui->textEdit_resp->append(textoDosBytes(cfe));
    // O extrato sai do CF-e devolvido, gravado ou não.
    m_cfeEmitido = cfe;
    if (!cancelamento)
        m_vendaEmitida = cfe;
    ui->pushButton_verExtrato->setEnabled(true);

    const QString nomeDaResposta = QStringLiteral("resp_") + nomeDoArquivo;
    // The copy is AD, or ADC for a cancellation, followed by the key without its first three
    // characters: a key "XYZ0001" gives AD0001.xml or ADC0001.xml.
    const QString nomeDaCopia =
        (cancelamento ? QStringLiteral("ADC") : QStringLiteral("AD")) + chave.mid(3) + QStringLiteral(".xml");
    // Both names are checked before anything is written, so a refused name leaves neither file on
    // disk; it also returns before the sale state below is updated.
    if (recusaNomeInseguro(nomeDaResposta) || recusaNomeInseguro(nomeDaCopia))
        return;

    garantePasta(pastaDasRespostas);
    const QDir pasta(pastaDasRespostas);
    const QString arquivoDaResposta = QFileInfo(pasta.filePath(nomeDaResposta)).absoluteFilePath();
    // The copy is written only if the reply file was; either failure has already been reported by
    // gravaArquivo.
    const bool gravado = gravaArquivo(arquivoDaResposta, cfe) && gravaArquivo(pasta.filePath(nomeDaCopia), cfe);
    // A venda emitida pode ser cancelada com ou sem a cópia no disco.
    if (!cancelamento) {
        // A new sale drops the path of the request generated for the previous one, so a later
        // cancellation show does not preload a request for the wrong sale.
        m_cancelamentoDaVenda.clear();
        m_cancelamento.leVenda(cfe);
        m_nomeDaVenda = nomeDoArquivo;
        m_vendaAceitaNaTela = true;
        atualizaBotoes();
    }
    // On a failed write the saved-file message is skipped and m_arquivoGravado keeps its earlier
    // path.
    if (!gravado)
        return;
    m_arquivoGravado = arquivoDaResposta;
    mostraArquivoSalvo(m_arquivoGravado);
    ui->pushButton_abrirBrowser->setEnabled(true);
}

void DialogVenda::mostraArquivoSalvo(const QString &caminho)
{
    ITelaDaInterface::instalada()->mostraCaixa(ITelaDeConsulta::CaixaDeInformacao,
                                               QStringLiteral("Mensagem ao usuário"),
                                               QStringLiteral("Arquivo salvo no diretório ") + caminho);
}

void DialogVenda::on_pushButton_abrirBrowser_clicked()
{
    // m_arquivoGravado is the last file written from this dialog: a saved reply or a generated
    // cancellation request.
    if (!ITelaDaInterface::instalada()->abreNoNavegador(m_arquivoGravado))
        ITelaDaInterface::instalada()->mostraCaixa(
            ITelaDeConsulta::CaixaDeAviso, QStringLiteral("Abrir no Browser"),
            QStringLiteral("Nenhum programa deste computador abre o arquivo %1.\nAbra-o pelo gerenciador de arquivos ou "
                           "instale um navegador.")
                .arg(m_arquivoGravado));
}

void DialogVenda::on_pushButton_verExtrato_clicked()
{
    // Both the last CF-e and the last sale go along, so the extrato of a cancellation can draw on
    // the sale it cancels.
    PreviaDoExtrato::mostra(this, m_cfeEmitido, m_vendaEmitida);
}

void DialogVenda::on_pushButton_gerarXmlCancelamento_clicked()
{
    // Repeats the button rules: only with an accepted sale on screen, and never during a send.
    if (!m_vendaAceitaNaTela || m_enviando)
        return;
    // Example: the sale loaded from venda.xml gives para_cancelar/cancelar_venda.xml.
    const QString nome = QStringLiteral("cancelar_") + m_nomeDaVenda;
    if (recusaNomeInseguro(nome))
        return;
    garantePasta(pastaDosCancelamentos);
    const QString arquivo = QFileInfo(QDir(pastaDosCancelamentos).filePath(nome)).absoluteFilePath();
    if (!gravaArquivo(arquivo, m_cancelamento.documento()))
        return;
    m_arquivoGravado = arquivo;
    // Kept so that showing the dialog in cancellation mode loads this request and the file dialog
    // opens in its folder.
    m_cancelamentoDaVenda = m_arquivoGravado;
    mostraArquivoSalvo(m_arquivoGravado);
}

