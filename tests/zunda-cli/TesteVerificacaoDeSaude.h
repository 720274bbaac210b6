#ifndef TESTEVERIFICACAODESAUDE_H
#define TESTEVERIFICACAODESAUDE_H

#include "VerificacaoDeSaude.h"

#include <QObject>

// A avaliação do estado operacional pelo verificar, com respostas montadas.
class TesteVerificacaoDeSaude : public QObject
{
    Q_OBJECT

public:
    // As métricas lidas pelo leitor do Prometheus; falha o teste se ele não as aceita.
    static void confereMetricas(const QString &texto, const QStringList &amostras);

private slots:
    void avalia_data();
    void avalia();
    void prometheus_data();
    void prometheus();

private:
    static ResultadoDoComando avaliaNoDiretorioTemporario(const QString &resposta,
                                                          const VerificacaoDeSaude::Limites &limites, int formato);
    static QString leituraDoPrometheus(const QString &texto, QString *erro);
};

#endif
