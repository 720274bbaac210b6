#ifndef VENDANATELA_H
#define VENDANATELA_H

#include "TiposDeConsulta.h"

#include <QByteArray>
#include <QString>

class DialogVenda;
class JanelaEmTeste;

// A venda pela janela, como o técnico a faz: página de funções, diálogo de venda, arquivo e envio,
// com o driver de teste dando a resposta do equipamento.
namespace VendaNaTela {

// Código digitado na ativação e a página de funções aberta.
void abreFuncoes(JanelaEmTeste &janela);
// A resposta do equipamento a uma venda ou cancelamento emitidos: o CF-e em base64 no campo 6, a
// chave no 8 e o documento do consumidor no 10.
QString resposta(const QByteArray &cfe, const QString &chave, const QString &consumidor = QStringLiteral("11144477735"));
DialogVenda *dialogoAberto();
// Escolhe o arquivo no diálogo aberto e envia, com a resposta dada à função; devolve o pedido que a
// página mandou.
IC_param enviaPeloDialogo(JanelaEmTeste &janela, const QString &arquivo, const QString &resposta, const QString &funcao);
// Da página de funções aberta: "Enviar Dados Venda", uma venda de um item em venda.xml e a resposta
// dada. O diálogo fica aberto.
IC_param vende(JanelaEmTeste &janela, const QString &resposta);

} // namespace VendaNaTela

#endif
