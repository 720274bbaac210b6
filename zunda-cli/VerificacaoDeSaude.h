#ifndef VERIFICACAODESAUDE_H
#define VERIFICACAODESAUDE_H

#include "ResultadoDoComando.h"

#include <QDateTime>
#include <QStringList>

class ExecucaoDoSubcomando;

// A saúde do equipamento pelo estado operacional, nas convenções dos plugins de monitoração: uma
// linha de resumo, os dados de desempenho depois de "|", e a saída 0 OK, 1 WARNING, 2 CRITICAL,
// 3 UNKNOWN.
class VerificacaoDeSaude
{
public:
    enum Estado { Ok = 0, Aviso = 1, Critico = 2, Desconhecido = 3 };

    struct Limites
    {
        int validadeAvisoDias = 30;
        int validadeCriticoDias = 7;
        int transmissaoAvisoHoras = 24;
        int transmissaoCriticoHoras = 72;
        int memoriaAvisoPorcento = 80;
        int memoriaCriticoPorcento = 90;
        int pendentesAviso = 1;
    };

    static bool leLimites(const ExecucaoDoSubcomando &execucao, Limites *limites, QString *erro);

    explicit VerificacaoDeSaude(const Limites &limites);

    // `tabela` é a interpretação do estado que os controladores já fizeram.
    ResultadoDoComando avalia(const QString &resposta, const QString &tabela);

private:
    void acusa(Estado estado, const QString &problema);
    void confereCertificado(const QString &vencimento, const QDateTime &agora);
    void confereTransmissao(const QString &ultima, const QDateTime &agora);
    void conferePendentes(const QStringList &campos);
    void confereMemoria(const QString &total, const QString &usada);
    ResultadoDoComando resultado(const QString &resumo) const;

    static qint64 bytes(const QString &quantidade);
    static QString nomeDoEstado(int estado);

    Limites m_limites;
    int m_estado = Ok;
    QStringList m_problemas;
    QStringList m_desempenho;
};

#endif
