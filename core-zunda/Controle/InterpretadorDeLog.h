#ifndef INTERPRETADORDELOG_H
#define INTERPRETADORDELOG_H

#include <QString>

// O log do equipamento, já decodificado, em tabela de quatro colunas: data/hora, processo, tipo e detalhes.
// Guarda o texto em "arquivoLog.txt", no diretório atual.
class InterpretadorDeLog
{
public:
    static QString InterpretaLogMFE(const QString &texto);

private:
    static void salva(const QString &texto);
    static QString linhaDaTabela(const QString &linhaDoLog);
};

#endif
