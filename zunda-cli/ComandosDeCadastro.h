#ifndef COMANDOSDECADASTRO_H
#define COMANDOSDECADASTRO_H

#include "TiposDeConsulta.h"

#include <QString>

class ExecucaoDoSubcomando;
class ResultadoDoComando;

// O que prepara o equipamento para uso: ativação, vinculação, troca de código, certificado e rede.
class ComandosDeCadastro
{
public:
    static ResultadoDoComando ativar(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando vincular(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando trocarCodigo(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando certificado(ExecucaoDoSubcomando &execucao);
    static ResultadoDoComando configurarRede(ExecucaoDoSubcomando &execucao);

    // Também usados pelo teste fim a fim, que leva os mesmos CNPJs e a mesma assinatura.
    static bool leCnpjs(const ExecucaoDoSubcomando &execucao, QString *estabelecimento, QString *softwareHouse,
                        QString *erro);
    static bool leAssinatura(const ExecucaoDoSubcomando &execucao, QString *assinatura, QString *erro);
    static IC_param pedidoDaVinculacao(const ExecucaoDoSubcomando &execucao, const QString &estabelecimento,
                                       const QString &softwareHouse, const QString &assinatura);
};

#endif
