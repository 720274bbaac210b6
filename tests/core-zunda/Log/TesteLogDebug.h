/*
 * Declares a QtTest suite for the debug log, whose two static functions let main run this same
 * executable as a child process for the fatal-message test. Under QtTest, init runs before every
 * test slot, and each slot ending in _data supplies the rows for the slot of the same name.
 */
#ifndef TESTELOGDEBUG_H
#define TESTELOGDEBUG_H

#include <QObject>
#include <QTemporaryDir>

class TesteLogDebug : public QObject
{
    Q_OBJECT
public:
    // O teste da mensagem fatal roda este mesmo executável como filho.
    static bool ehProcessoFilho();
    static int executaProcessoFilho();

private slots:
    void init();
    void formatoDaLinha_data();
    void formatoDaLinha();
    void numeracaoSegueAoTrocarDeArquivo();
    void mesmoDiaDeOutroMesEhOutroArquivo();
    void perfilDoServicoDescartaNiveisBaixos();
    void capturaMensagensDoQt_data();
    void capturaMensagensDoQt();
    void mensagemFatalGeraUmaLinha_data();
    void mensagemFatalGeraUmaLinha();
    void timeoutDoMutexMantemNumerosUnicos();
    void diretorioSemEscritaNaoTrava();
    void threadPropriaGravaNaOrdem();
    void arquivosAntigosSaoApagados_data();
    void arquivosAntigosSaoApagados();
    void diretorioNuncaLidoSobATravaDoLog();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

#endif
