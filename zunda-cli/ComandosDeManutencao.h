#ifndef COMANDOSDEMANUTENCAO_H
#define COMANDOSDEMANUTENCAO_H

#include <QString>

class ExecucaoDoSubcomando;
class ResultadoDoComando;

// Bloqueio, desbloqueio, atualização e reinício: uma função do equipamento com o código de ativação.
class ComandosDeManutencao
{
public:
    static ResultadoDoComando bloquear(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando desbloquear(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando atualizar(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando reiniciar(ExecucaoDoSubcomando &execucao);

private:
    static ResultadoDoComando executa(ExecucaoDoSubcomando &execucao, const char *funcao,
                                      const QString &andamento = QString());
};

#endif
