/*
 * Five static subcommand handlers, each taking the parsed ExecucaoDoSubcomando and returning a
 * ResultadoDoComando, plus a private helper that takes a device response and a family name and
 * writes into a result owned by the caller.
 */
#ifndef COMANDOSDECONSULTA_H
#define COMANDOSDECONSULTA_H

#include <QString>

class ExecucaoDoSubcomando;
class RespostaDoEquipamento;
class ResultadoDoComando;

// As consultas ao equipamento: se responde, o estado operacional, uma sessão passada e o log.
class ComandosDeConsulta
{
public:
    // DiagnosticoDoEquipamento::consulta calls this and times it, and runs status only when an
    // activation code is present.
    static ResultadoDoComando consultar(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando status(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando sessao(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando log(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando verificar(ExecucaoDoSubcomando &execucao);

private:
    static void gravaCFeDaSessao(const ExecucaoDoSubcomando &execucao, const RespostaDoEquipamento &resposta,
                                 const QString &familia, ResultadoDoComando *resultado);
};

#endif
