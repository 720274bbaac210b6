#include "ConferenciaDaEntrada.h"

#include "ConferenciaDoCFe.h"
#include "RejeicoesDoEquipamento.h"

#include <QRegularExpression>

bool ConferenciaDaEntrada::recusa(const QByteArray &xml, Recusa *recusa)
{
    const QList<Achado> achados = ConferenciaDoCFe::recusas(ConferenciaDoCFe::confere(xml));
    if (achados.isEmpty())
        return false;
    // O primeiro achado, como o equipamento que para na primeira falha; sem código conhecido, é o
    // esquema dele que recusa.
    const Achado &primeiro = achados.first();
    recusa->codigo = primeiro.codigo.isEmpty() ? QStringLiteral("1999") : primeiro.codigo;
    const Rejeicao *rejeicao = RejeicoesDoEquipamento::procura(recusa->codigo);
    QString mensagem = rejeicao ? rejeicao->mensagem : QStringLiteral("Erro de validação do conteúdo");
    // "(N)" nas mensagens é o número do item.
    static const QRegularExpression item(QStringLiteral("det\\[(\\d+)\\]"));
    const QRegularExpressionMatch numero = item.match(primeiro.elemento);
    if (numero.hasMatch())
        mensagem.replace(QStringLiteral("(N)"), numero.captured(1));
    recusa->mensagem = QStringLiteral("Rejeição: ") + mensagem;
    recusa->motivo = primeiro.descricao();
    return true;
}
