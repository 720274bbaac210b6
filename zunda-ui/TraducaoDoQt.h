#ifndef TRADUCAODOQT_H
#define TRADUCAODOQT_H

class QCoreApplication;
class QTranslator;

// Os diálogos e botões do próprio Qt (abrir e salvar arquivo, botões das caixas de mensagem) em
// português do Brasil, com as traduções que o sistema instala junto do Qt.
class TraducaoDoQt
{
public:
    // A tradução instalada, filha da aplicação; nula, com uma linha de log, quando os arquivos faltam.
    static QTranslator *instala(QCoreApplication *aplicacao);
};

#endif
