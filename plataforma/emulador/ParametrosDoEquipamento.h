#ifndef PARAMETROSDOEQUIPAMENTO_H
#define PARAMETROSDOEQUIPAMENTO_H

#include <QDateTime>
#include <QString>

#include <functional>

// O que o equipamento preenche no emitente dos CF-e que emite (nome, fantasia e endereço).
struct DadosDoEmitente
{
    QString nome = QStringLiteral("EMPRESA DE TESTE LTDA");
    QString fantasia = QStringLiteral("LOJA DE TESTE");
    QString logradouro = QStringLiteral("RUA DAS FLORES");
    QString numero = QStringLiteral("100");
    QString bairro = QStringLiteral("CENTRO");
    QString municipio = QStringLiteral("SAO PAULO");
    QString cep = QStringLiteral("01001000");
};

// Como um equipamento emulado começa: família, onde guarda o estado e as configurações.
struct ParametrosDoEquipamento
{
    bool mfe = false;
    QString arquivoDeEstado;            // vazio: o estado vive só na memória
    QString codigoDeEmergencia;         // vazio: a troca pelo código de emergência é sempre recusada
    QString numeroDeSerie = QStringLiteral("900000001");  // vale para um equipamento novo
    DadosDoEmitente emitente;
    std::function<QDateTime()> relogio; // nulo: a hora do sistema
    int pausaMaximaNaMensagemMs = 3000; // silêncio no meio de uma mensagem que a descarta
    int retencaoDaRespostaDeVendaMs = 0; // para testes: a resposta da venda ou do cancelamento sai
                                         // só este tempo depois da emissão e da gravação do estado
};

#endif
