#ifndef CONFIGURACAODOEMULADOR_H
#define CONFIGURACAODOEMULADOR_H

#include <QString>

struct ParametrosDoEquipamento;

// Configurações do emulador: "CodigoDeEmergencia" (padrão: nenhum, e a troca por emergência é
// recusada), "NumeroDeSerie" (padrão 900000001, usado só quando o equipamento nasce),
// "PausaMaximaNaMensagemMs" (padrão 3000: silêncio no meio de uma mensagem que a descarta),
// "RetencaoDaRespostaDeVendaMs" (padrão 0; para testes, veja ParametrosDoEquipamento) e o
// emitente dos CF-e emitidos: "NomeDoEmitente", "NomeFantasia", "Logradouro", "Numero", "Bairro",
// "Municipio" e "CEP" (padrões em DadosDoEmitente).
class ConfiguracaoDoEmulador
{
public:
    // `arquivo` vazio: o armazenamento do usuário (organização "KOVEX", aplicação "emulador-sat").
    static bool le(const QString &arquivo, ParametrosDoEquipamento *parametros, QString *erro);
};

#endif
