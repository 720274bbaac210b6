#ifndef AMBIENTEDECONTROLE_H
#define AMBIENTEDECONTROLE_H

#include "BibliotecaDeTeste.h"
#include "Configuracao.h"
#include "LogDeTeste.h"
#include "ViewDeTeste.h"

#include <QTemporaryDir>

#include <functional>

// O que cada teste de controlador precisa: log gravado, ini num diretório temporário que é também
// o diretório atual, e o driver de teste sem chamadas nem respostas.
class AmbienteDeControle
{
public:
    AmbienteDeControle();
    ~AmbienteDeControle();

    QString ini(const QString &secao, const QString &chave);
    bool logContem(const QString &trecho) const { return log.algumaContem(trecho); }
    QString arquivo(const QString &nome) const;
    // Confere um pedido que termina em falha com os passos dados, sem gastar sessão nem chamar o driver.
    void confereFalhaAntesDoDriver(const std::function<ViewDeTeste::Desfecho()> &consulta,
                                   const QVector<int> &passos);

    // Números de sessão tomados entre as duas chamadas; cada uma gasta um número do contador.
    void marcaSessoes();
    int sessoesGastas() const;

    LogDeTeste log;
    QTemporaryDir dir;
    Configuracao configuracao;
    BibliotecaDeTeste biblioteca;

private:
    QString m_diretorioAnterior;
    int m_marcaDeSessao = 0;
};

#endif
