#ifndef PEDIDOAOCONTROLE_H
#define PEDIDOAOCONTROLE_H

#include "TiposDeConsulta.h"

#include <QList>
#include <QString>
#include <QStringList>

class IControl;
class ResultadoDoComando;

// Um pedido a um controlador, como a tela faz: vai pela thread dos controladores e a linha de
// comando espera o reportaFim, com a linha de andamento enquanto isso.
class PedidoAoControle
{
public:
    // Fica com o controlador: ele é apagado na thread dele, depois do pedido que estiver atendendo.
    PedidoAoControle(IControl *controle, const QString &andamento = QString());
    ~PedidoAoControle();
    PedidoAoControle(const PedidoAoControle &) = delete;
    PedidoAoControle &operator=(const PedidoAoControle &) = delete;

    IC_param executa(const IC_param &pedido);
    // Executa e dá o desfecho: a falha do controlador, ou a resposta do driver com os campos nomeados.
    ResultadoDoComando responde(const IC_param &pedido, const QStringList &campos,
                                IC_param *resultados = nullptr);

    // A primeira falha que o controlador acusou antes de chamar o driver vira erro de uso (2);
    // a falta de resposta vira 3. Falso quando nenhuma falha dessas aconteceu.
    bool falhou(ResultadoDoComando *resultado) const;

    // Confere o código de ativação pela regra dos controladores, sem mandar nada ao equipamento.
    static bool codigoValido(const QString &codigo, QString *motivo);

private:
    IControl *m_controle;
    QString m_andamento;
    QList<int> m_passos;
};

#endif
