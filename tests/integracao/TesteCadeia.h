#ifndef TESTECADEIA_H
#define TESTECADEIA_H

#include "CadeiaEmTeste.h"
#include "ConferenciaDeRespostas.h"

#include <QObject>

#include <functional>
#include <memory>

// A biblioteca do driver, o Zuraduvuduz e o emulador em processos, numa cadeia só para a classe:
// os testes seguem em ordem sobre o mesmo equipamento, do primeiro dia de um SAT a um MF-e.
class TesteCadeia : public QObject
{
    Q_OBJECT
public:
    // O que os passos de uma sequência dividem: o código em vigor e o que cada passo deixa.
    struct Dia
    {
        QByteArray codigo;
        QByteArray codigoAnterior;
        QByteArray chaveDaVenda;
        QByteArray funcaoAnterior;
        int sessaoAnterior = 0;
        QByteArray respostaAnterior;
    };

    struct Passo
    {
        const char *descricao;
        QByteArray funcao;
        std::function<QByteArray(Dia &, int sessao)> chama;
        QByteArray codigoEsperado;
        // Conferência própria do passo sobre os campos da resposta: o problema, ou vazio.
        std::function<QString(Dia &, const QStringList &campos)> confere;
    };

private slots:
    void initTestCase();
    void cleanupTestCase();

    void primeiroDiaDeUmSat();
    void argumentosChegamIntactos();
    void doisProcessosAoMesmoTempo();
    void reinicioDoEmuladorMantemAtivacao();
    void emuladorParadoNoMeioDoPedido();
    void mfeComSuasTresChamadas();
    void servicoParadoRespondeVazioNaHora();

private:
    void executaPassos(const QVector<Passo> &passos, const ConferenciaDeRespostas &conferencia);

    std::unique_ptr<CadeiaEmTeste> m_cadeia;
    Dia m_dia;
    int m_sessao = 100000;
};

#endif
