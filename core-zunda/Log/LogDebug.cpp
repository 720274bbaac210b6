/*
 * Writes numbered log lines to a daily file and captures Qt messages. insereLog drops lines below
 * the profile's level and takes the mutex with a 100 ms deadline. It then writes the line directly
 * or, after moveParaThreadPropria, emits signal_grava so that slot_grava appends it on the
 * logger's own thread. The file path is cached with its date under the mutex and rebuilt when the
 * day changes, and each rebuild also removes files older than the retention set by
 * defineDiasGuardados.
 */
#include "LogDebug.h"

#include "EventLoopThread.h"
#include "IdDeThread.h"
#include "TravaComPrazo.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

// A data de "prefixo" + AAAAMMDD + "sufixo"; inválida para qualquer outro nome.
QDate dataNoNome(const QString &arquivo, const QString &prefixo, const QString &sufixo)
{
    // The length test alone rejects names that have anything other than eight characters between
    // the prefix and the suffix.
    if (arquivo.size() != prefixo.size() + 8 + sufixo.size() || !arquivo.startsWith(prefixo)
        || !arquivo.endsWith(sufixo))
        return QDate();
    const QStringRef data = arquivo.midRef(prefixo.size(), 8);
    if (!std::all_of(data.cbegin(), data.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return QDate();
    // Digits alone do not make a date: month 13 or day 32 gives an invalid QDate, and the caller
    // skips such names.
    return QDate(data.left(4).toInt(), data.mid(4, 2).toInt(), data.mid(6, 2).toInt());
}

constexpr int prazoDoMutexMs = 100;

// O logger que instalou a captura; é o do registro, o único do processo.
std::atomic<LogDebug *> logDaCaptura{nullptr};
// This is the handler that was installed before ours, restored when the capturing logger is
// destroyed. It is never set to our own handler, so a second LogDebug cannot make it point back at
// itself.
QtMessageHandler capturaAnterior = nullptr;

int nivelDaMensagemQt(QtMsgType tipo)
{
    switch (tipo) {
    case QtDebugMsg: return 1;
    case QtWarningMsg: return 2;
    case QtCriticalMsg: return 3;
    case QtFatalMsg: return 5;
    case QtInfoMsg: return 0;
    }
    return 3;
}

void capturaMensagemQt(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensagem)
{
    LogDebug *log = logDaCaptura.load();
    if (!log)
        return;
    const QString texto = QStringLiteral("%1 (linha %2): %3")
                              .arg(QString::fromUtf8(contexto.function))
                              .arg(contexto.line)
                              .arg(mensagem);
    log->insereLog(nivelDaMensagemQt(tipo), QString::fromUtf8(contexto.file), texto);
}

} // namespace

LogDebug::LogDebug(const PerfilDeExecucao &perfil)
    : m_perfil(perfil)
    , m_diretorio(perfil.diretorio())
{
    // These run before the handler is installed, so they go to the previous handler and not to the
    // file.
    qDebug("[LogDebug] Instalando captura de logs do Qt.");
    qDebug("[LogDebug] Logs serão gravados em arquivo.");
    logDaCaptura.store(this);
    const QtMessageHandler anterior = qInstallMessageHandler(capturaMensagemQt);
    if (anterior != capturaMensagemQt)
        capturaAnterior = anterior;

    for (int i = 0; i < m_quantidadeDeNiveis; ++i)
        m_nomesDosNiveis << QStringLiteral("NVL%1").arg(i);
    const char *nomes[] = {"INFO", "DEBG", "WARN", "ERRO", "GRAV", "FATL"};
    for (int i = 0; i < m_quantidadeDeNiveis; ++i)
        m_nomesDosNiveis[i] = QLatin1String(nomes[i]);

    if (m_nomesDosNiveis.size() != 6) {
        // The fatal line goes through insereLog first, and level 5 is always written synchronously
        // before qFatal ends the process.
        insereLog(5, QStringLiteral("LogDebug"), QStringLiteral("quantidade incorreta de niveis!!!"));
        qFatal("[LogDebug] Falha fatal: quantidade incorreta de niveis!!!");
    }
}

LogDebug::~LogDebug()
{
    LogDebug *esperado = this;
    // Only the logger still registered for capture restores the previous handler, so destroying
    // any other instance leaves capture in place.
    if (logDaCaptura.compare_exchange_strong(esperado, nullptr))
        qInstallMessageHandler(capturaAnterior);
}

void LogDebug::insereLog(int nivel, const QString &contexto, const QString &mensagem)
{
    // Example: with menorNivelGravado 3, levels 0 to 2 return here before the mutex is taken or a
    // number is used.
    if (nivel < m_perfil.menorNivelGravado)
        return;

    // On timeout the line is still built and written, just without the cached path, so a holder
    // that is stuck cannot block logging.
    const bool obteveMutex = m_mutex.tryLock(prazoDoMutexMs);
    const QString linha = montaLinha(nivel, contexto, mensagem, obteveMutex);
    bool mudouODia = false;
    // Uma linha fatal é gravada já: o processo termina antes que a thread do log a visse.
    if (m_emThreadPropria.load() && nivel < 5)
        emit signal_grava(linha);
    else
        gravaNoArquivo(obteveMutex ? caminhoComMutex(&mudouODia) : caminhoDoDia(agora().date()), linha);
    // Old files are removed only after unlocking, because removal logs through insereLog and would
    // only time out against the mutex held here.
    if (obteveMutex)
        m_mutex.unlock();
    if (mudouODia)
        removeArquivosAntigos();
}

QString LogDebug::montaLinha(int nivel, const QString &contexto, const QString &mensagem, bool obteveMutex)
{
    QString linha;
    try {
        const QTime hora = agora().time();
        // Atômico: quem não obteve o mutex também precisa de um número só seu.
        const int numero = m_contadorDeLinhas.fetchAndAddOrdered(1) + 1;
        linha = QString::asprintf("%d %02d:%02d:%02d.%03d ", numero, hora.hour(), hora.minute(),
                                  hora.second(), hora.msec());
        linha += (nivel >= 0 && nivel < m_nomesDosNiveis.size()) ? m_nomesDosNiveis.at(nivel)
                                                                   : QStringLiteral("????");
        linha += QLatin1String(" [") + contexto + QLatin1String("] ") + mensagem;
    } catch (const std::exception &e) {
        linha += QLatin1String("Exception em LogDebug::insereLog(): ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        linha += QLatin1String("Exception em LogDebug::insereLog() ");
    }

    try {
        linha += QStringLiteral(" (TID=%1)").arg(idDaThreadAtual());
        if (!obteveMutex)
            linha += QLatin1String("[WARN] TIMEOUT MUTEX");
    } catch (const std::exception &e) {
        linha += QLatin1String("[WARN] Exception 2 em LogDebug::insereLog(): ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        linha += QLatin1String("[WARN] Exception 2 em LogDebug::insereLog() ");
    }
    return linha;
}

void LogDebug::slot_grava(QString msg)
{
    // This runs on the logger's thread and resolves the path at write time, so a line queued just
    // before midnight but written after it goes to the new day's file.
    gravaNoArquivo(caminhoArquivoAtual(), msg);
}

void LogDebug::gravaNoArquivo(const QString &caminho, const QString &linha)
{
    QFile arquivo(caminho);
    // The file is opened and closed for each line, and a line is lost if the open fails.
    if (!arquivo.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream saida(&arquivo);
    saida << linha << Qt::endl;
}

QString LogDebug::caminhoArquivoAtual()
{
    bool mudouODia = false;
    QString caminho;
    {
        // The lock ends with this block, before removal, because removal logs through insereLog.
        TravaComPrazo trava(m_mutex, prazoDoMutexMs);
        caminho = trava.obtida() ? caminhoComMutex(&mudouODia) : caminhoDoDia(agora().date());
    }
    if (mudouODia)
        removeArquivosAntigos();
    return caminho;
}

// A data inteira decide: o mesmo dia de outro mês é outro arquivo.
QString LogDebug::caminhoComMutex(bool *mudouODia)
{
    const QDate hoje = agora().date();
    *mudouODia = hoje != m_dataDoArquivo;
    if (*mudouODia) {
        m_caminhoArquivo = caminhoDoDia(hoje);
        m_dataDoArquivo = hoje;
    }
    return m_caminhoArquivo;
}

QString LogDebug::caminhoDoDia(const QDate &dia) const
{
    return m_diretorio + QLatin1Char('/')
           + QString::asprintf(m_perfil.padraoArquivoLog.toLatin1().constData(), dia.year(), dia.month(), dia.day());
}

void LogDebug::defineDiasGuardados(int dias)
{
    // The value is atomic because removal may read it on the logger thread. Removal runs at once,
    // so a lower count takes effect without waiting for the next day.
    m_diasGuardados.store(dias);
    removeArquivosAntigos();
}

// Sem limite, um serviço sem equipamento enche o disco em meses. Só os arquivos com o nome do
// padrão deste programa e uma data válida são apagados.
void LogDebug::removeArquivosAntigos()
{
    const int dias = m_diasGuardados.load();
    if (dias <= 0)
        return;
    // Example: with 30 days the oldest date kept is today minus 29, so today and the 29 days
    // before it survive.
    const QDate maisAntigoGuardado = agora().date().addDays(1 - dias);
    const QString padrao = m_perfil.padraoArquivoLog;
    // The prefix is the text before the first %04d and the suffix is the text after the last %02d.
    // For ZUNDA-%04d%02d%02d.log that gives ZUNDA- and .log.
    const QString prefixo = padrao.section(QStringLiteral("%04d"), 0, 0);
    const QString sufixo = padrao.section(QStringLiteral("%02d"), -1);
    // Sem expressões regulares nem filtros de nome: esta varredura pode rodar na thread do log
    // enquanto o processo sai, e o estado por thread delas já pode ter sido desfeito.
    QDir diretorio(m_diretorio);
    const QStringList arquivos = diretorio.entryList(QDir::Files);
    for (const QString &arquivo : arquivos) {
        const QDate dia = dataNoNome(arquivo, prefixo, sufixo);
        if (!dia.isValid() || dia >= maisAntigoGuardado)
            continue;
        // A failed remove is reported as an error only if the file still exists.
        if (diretorio.remove(arquivo))
            insereLog(0, QStringLiteral("LogDebug"), QStringLiteral("Removido log antigo %1").arg(arquivo));
        else if (diretorio.exists(arquivo))
            insereLog(3, QStringLiteral("LogDebug"), QStringLiteral("Falha removendo log antigo %1").arg(arquivo));
    }
}

void LogDebug::moveParaThreadPropria()
{
    qDebug("[LogDebug] Movendo para thread propria");
    // This is an automatic connection, so once the object lives on the new thread, emits from
    // other threads are queued to it.
    if (!connect(this, &LogDebug::signal_grava, this, &LogDebug::slot_grava)) {
        insereLog(5, QStringLiteral("LogDebug"), QStringLiteral("Falha conectando grava()"));
        qFatal("[LogDebug] Falha conectando signal_grava a slot_grava");
    }
    m_threadPropria = new EventLoopThread(nullptr, QStringLiteral(__FILE__));
    moveToThread(m_threadPropria);
    m_threadPropria->start(QThread::LowPriority);
    // The flag is set only after the thread has started; lines logged before that go straight to
    // the file.
    m_emThreadPropria.store(true);
}

QDateTime LogDebug::agora() const
{
    return QDateTime::currentDateTime();
}
