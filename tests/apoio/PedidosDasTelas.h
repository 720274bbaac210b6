#ifndef PEDIDOSDASTELAS_H
#define PEDIDOSDASTELAS_H

#include <QString>
#include <QVariantHash>

// Os pedidos que as páginas da janela mandam aos controladores (o IC_param), com as chaves de cada
// página escritas num lugar só; os valores são de cada teste.
namespace PedidosDasTelas {

// O código e a confirmação, iguais, acrescentados ao pedido.
QVariantHash comCodigo(const QString &codigo, QVariantHash pedido = {});
QVariantHash ativacao(const QString &codigo, const QString &cnpj, const QString &estado);
QVariantHash vinculacao(const QString &codigo, const QString &cnpj, const QString &cnpjDes, const QString &assinatura);
QVariantHash fimAFim(const QString &codigo, const QString &conteudo, const QString &cnpj, const QString &cnpjDes,
                     const QString &assinatura);
QVariantHash trocaDeCodigo(const QString &tipo, const QString &atual, const QString &novo);
QVariantHash funcao(const QString &nome, QVariantHash outras = {});
// A página de rede manda tudo o que tem, ativo ou não: aqui o cabo ativo, em DHCP e sem proxy, e o
// Wi-Fi e o modem preenchidos e desligados.
QVariantHash rede(const QString &codigo);
// O pedido com as mudanças aplicadas; um valor inválido retira a chave.
QVariantHash alterado(QVariantHash pedido, const QVariantHash &mudancas);

} // namespace PedidosDasTelas

#endif
