#ifndef CONFERENCIADOCFE_H
#define CONFERENCIADOCFE_H

#include <QByteArray>
#include <QList>
#include <QString>

// O que a conferência encontrou num documento.
struct Achado
{
    QString codigo;    // o código com que o equipamento recusaria; vazio quando não se sabe
    QString elemento;  // "dest/CNPJ", "det[2]/prod/cEAN", "infCFe/@chCanc"
    QString texto;     // a frase para o usuário
    bool nota = false; // só uma fonte ou versão recusa: informação, não achado
    int linha = 0;

    // "dest/CNPJ: CNPJ do consumidor ... (rejeição 1235)", com "nota: " na frente de uma nota.
    QString descricao() const;
};

// Confere um documento de venda (CFe) ou de cancelamento (CFeCanc) antes de ele ir ao equipamento,
// só com o que está no arquivo: lido uma vez, em fluxo, contra a tabela RegrasDoCFe. Avisa e não
// decide: quem decide é o equipamento. Totais, rateios e arredondamentos são do equipamento e não
// são conferidos; nada que dependa do estado dele também.
class ConferenciaDoCFe
{
public:
    static QList<Achado> confere(const QByteArray &xml);
    // Os achados, sem as notas.
    static QList<Achado> recusas(const QList<Achado> &achados);
};

#endif
