#ifndef DOCUMENTOSCOMFALHA_H
#define DOCUMENTOSCOMFALHA_H

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// Uma venda e um cancelamento válidos, do contribuinte e do aplicativo de teste, e cada regra que
// se confere só com o arquivo quebrada numa cópia deles, trocando um trecho só. A mesma tabela
// serve à conferência local e ao emulador pela cadeia inteira.
namespace DocumentosComFalha {

// Cinco itens com todos os grupos de ICMS, PIS e COFINS, ISSQN, entrega, desconto no subtotal e
// pagamento com cartão.
QByteArray vendaValida();
// O cancelamento com dest vazio, de uma chave que confere (não a de uma venda emitida).
QByteArray cancelamentoValido();
QString chaveDoCancelamento();

struct Falha
{
    QString nome;
    bool cancelamento;
    QString de;        // o trecho do documento válido...
    QString para;      // ...e o que entra no lugar
    QString codigo;    // a rejeição esperada; vazio quando nenhuma fonte dá o código
    QString elemento;  // como a conferência o mostra
};

QList<Falha> falhas();
QByteArray documento(const Falha &falha);

} // namespace DocumentosComFalha

Q_DECLARE_METATYPE(DocumentosComFalha::Falha)

#endif
