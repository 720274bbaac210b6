#ifndef TIPOSDECONSULTA_H
#define TIPOSDECONSULTA_H

#include <QMetaType>
#include <QString>
#include <QVariantHash>

// Pedido de uma operação e o seu resultado: chave de texto para valor.
typedef QVariantHash IC_param;

// Passos que um controlador reporta: positivos são andamento, negativos são falha.
enum PASSOS_EXECUCAO : qint32 {
    PASSO_RECEBIDO = 1,
    PASSO_AGUARDANDO_EQUIPAMENTO = 2,
    PASSO_DECODIFICANDO_BASE64 = 3,
    PASSO_CARREGANDO_DADOS = 4,
    PASSO_RESPONDIDO = 5,
    ERRO_EXCECAO = -1,
    ERRO_CODIGO_LONGO = -2,
    ERRO_CODIGO_DIFERENTE = -3,
    ERRO_CODIGO_CURTO = -4,
    ERRO_PARAMETROS = -5,
    ERRO_CNPJ_ESTABELECIMENTO = -6,
    ERRO_CNPJ_DESENVOLVEDOR = -7,
    ERRO_TEMPO_ESGOTADO = -8,
    ERRO_FUNCAO_DESCONHECIDA = -9,
    ERRO_CODIGO_DE_RETORNO = -10,
    ERRO_ARQUIVO_DE_SAIDA = -11,
    ERRO_FORMATO_FIMAFIM = -12,
};

Q_DECLARE_METATYPE(PASSOS_EXECUCAO)

namespace consulta {

// Texto que a tela mostra para o passo.
QString textoDoPasso(int passo);
// Linha que a caixa mostra depois do texto do passo, dizendo o que conferir; vazia para a maioria.
QString orientacaoDoPasso(int passo);
// Passos de andamento conhecidos, de 1 a 5.
bool ehAndamento(int passo);
// Falhas que também pedem uma caixa de aviso ao usuário.
bool pedeCaixaDeAviso(int passo);

// Registra os dois tipos para os sinais entre threads; só o primeiro registro escreve no log.
void registraTipos(const QString &contextoDoLog);

} // namespace consulta

#endif
