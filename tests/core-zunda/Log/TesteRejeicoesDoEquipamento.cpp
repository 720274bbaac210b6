/*
 * Data-driven QtTest of the rejection table. Each row gives a code, the text expected from
 * RejeicoesDoEquipamento::explicacao, and the equipment message expected from the entry that
 * procura returns.
 */
#include "TesteRejeicoesDoEquipamento.h"

#include "RejeicoesDoEquipamento.h"

#include <QtTest>

void TesteRejeicoesDoEquipamento::explicacao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("explicacao");
    QTest::addColumn<QString>("mensagem"); // a do equipamento; vazia para o código desconhecido

    // The rows cover an error that names its field, an alert, an error with no field, and a code
    // absent from the table.
    QTest::newRow("erro com campo") << "1235"
                                    << "1235: CNPJ do consumidor zerado, com dígito verificador errado ou igual ao do "
                                       "emitente (campo dest/CNPJ)"
                                    << "CNPJ do destinatário inválido";
    QTest::newRow("alerta") << "1005"
                            << "1005: alerta, versão do leiaute aceita, mas já há uma mais nova (campo "
                               "infCFe/@versaoDadosEnt)"
                            << "Alerta Versão do leiaute do arquivo de entrada do SAT não é a mais atual";
    QTest::newRow("sem campo") << "1210"
                               << "1210: passaram mais de 30 minutos entre a venda e o cancelamento"
                               << "Intervalo de tempo entre a emissão do CF-e a ser cancelado e a emissão do "
                                  "respectivo CF-e de cancelamento é maior que 30 (trinta) minutos";
    // For an undocumented code the explanation still starts with the code, and the expected
    // message is empty because procura should find no entry.
    QTest::newRow("desconhecido") << "1300" << "1300: código não documentado" << "";
}

void TesteRejeicoesDoEquipamento::explicacao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, explicacao);
    QFETCH(QString, mensagem);
    QCOMPARE(RejeicoesDoEquipamento::explicacao(codigo), explicacao);
    const Rejeicao *rejeicao = RejeicoesDoEquipamento::procura(codigo);
    // A null entry is compared as an empty QString, so the unknown-code row passes when procura
    // returns null.
    QCOMPARE(rejeicao ? rejeicao->mensagem : QString(), mensagem);
}
