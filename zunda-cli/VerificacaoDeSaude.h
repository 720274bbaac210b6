#ifndef VERIFICACAODESAUDE_H
#define VERIFICACAODESAUDE_H

#include "ResultadoDoComando.h"

#include <QDateTime>
#include <QStringList>

class ExecucaoDoSubcomando;
class RespostaDoEquipamento;

// A saúde do equipamento pelo estado operacional, nas convenções dos plugins de monitoração: uma
// linha de resumo, os dados de desempenho depois de "|" com os limites na sintaxe de faixas, e a
// saída 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN. Ou os mesmos números como métricas do Prometheus.
class VerificacaoDeSaude
{
public:
    enum Estado { Ok = 0, Aviso = 1, Critico = 2, Desconhecido = 3 };
    enum Formato { Plugin, Prometheus };

    // Um limite desligado não alerta nem aparece nos dados de desempenho.
    static constexpr int desligado = -1;

    // O certificado alerta abaixo do limite ("30:"); os outros, acima dele ("24").
    struct Limites
    {
        int validadeAvisoDias = 30;
        int validadeCriticoDias = 7;
        int transmissaoAvisoHoras = 24;
        int transmissaoCriticoHoras = 72;
        int memoriaAvisoPorcento = 80;
        int memoriaCriticoPorcento = 90;
        int pendentesAviso = 0;
    };

    static bool leLimites(const ExecucaoDoSubcomando &execucao, Limites *limites, QString *erro);
    static bool leFormato(const QString &nome, Formato *formato);

    explicit VerificacaoDeSaude(const Limites &limites, Formato formato = Plugin);

    // `tabela` é a interpretação do estado que os controladores já fizeram.
    ResultadoDoComando avalia(const QString &resposta, const QString &tabela);
    // O desfecho de quando o prazo da verificação inteira acaba antes da resposta.
    ResultadoDoComando esgotado(int segundos);
    // Uso errado ou falha interna: UNKNOWN, numa linha só.
    static ResultadoDoComando desconhecido(const ResultadoDoComando &falha, Formato formato);

private:
    struct Medida
    {
        QString nome;
        qint64 valor;
        QString unidade;
        QString aviso;
        QString critico;
        QString faixa; // mínimo;máximo
    };

    void acusa(Estado estado, const QString &problema);
    // O equipamento não pôde ser avaliado (recusa, silêncio, uso errado): nas métricas e na saída de erro.
    void registraFalha(const QString &codigo, const QString &motivo);
    void confereCertificado(const QString &vencimento, const QDateTime &agora);
    void confereTransmissao(const QString &ultima, const QDateTime &agora);
    void conferePendentes(const RespostaDoEquipamento &estado);
    void confereMemoria(const QString &total, const QString &usada);
    ResultadoDoComando resultado(const QString &resumo) const;
    QStringList desempenho() const;
    QStringList metricas() const;

    static qint64 bytes(const QString &quantidade);
    static QString nomeDoEstado(int estado);
    static QString acima(int limite);
    static QString abaixo(int limite);

    Limites m_limites;
    Formato m_formato;
    int m_estado = Ok;
    bool m_respondeu = false;
    int m_bloqueado = -1;
    QString m_codigoDaFalha;
    QString m_falha;
    QStringList m_problemas;
    QList<Medida> m_medidas;
};

#endif
