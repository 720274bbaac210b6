#ifndef DIAGNOSTICODOEQUIPAMENTO_H
#define DIAGNOSTICODOEQUIPAMENTO_H

#include <QList>
#include <QString>

class DispositivosDoSistema;
class ExecucaoDoSubcomando;
class ResultadoDoComando;

// O que um técnico roda quando nada responde: do driver ao equipamento, uma verificação por elo,
// na ordem em que o pedido passa, cada uma com OK ou FALHA e o que fazer.
class DiagnosticoDoEquipamento
{
public:
    enum Situacao { Ok, Falha, NaoSeAplica };
    struct Verificacao
    {
        QString nome;
        Situacao situacao = Ok;
        QString detalhe;
        QString oQueFazer;  // só na falha
    };

    static ResultadoDoComando executa(ExecucaoDoSubcomando &execucao);

private:
    explicit DiagnosticoDoEquipamento(const DispositivosDoSistema &dispositivos);

    Verificacao biblioteca() const;
    Verificacao servico() const;
    Verificacao equipamentoUsb();
    Verificacao modemManager() const;
    Verificacao consulta(ExecucaoDoSubcomando &execucao) const;

    const DispositivosDoSistema &m_dispositivos;
    QString m_tty;  // a porta do equipamento, quando a verificação USB a achou
};

#endif
