#include "TesteRelatoriosSemLeitura.h"

#include "ClienteTCP.h"
#include "LogDeTeste.h"
#include "MedidasDoProcesso.h"
#include "ReceptorQueNaoLe.h"

#include <QtTest>

#include <unistd.h>

using MedidasDoProcesso::descritoresAbertos;

// Cada relatório, do tamanho máximo, numa conexão que o receptor aceita e nunca lê: todos saem,
// nenhum espera o anterior ser lido, e o enlace não guarda nada de nenhum deles. Depois do
// primeiro (que cria o socket e acorda a thread do enlace), os únicos descritores novos são os
// que o receptor mantém abertos.
void TesteRelatoriosSemLeitura::relatoriosSeguemENadaCresce()
{
    constexpr int relatorios = 300;
    const std::string relatorio(10000, 'r');
    ReceptorQueNaoLe receptor;
    auto *cliente = new ClienteTCP; // como no serviço, vive até o processo acabar
    // Espera folgada por conexão: numa máquina ocupada o receptor demora a aceitar, e a conexão que
    // desiste perde o relatório. Um relatório que esperasse ser lido nunca sairia, com prazo algum.
    cliente->configuraDestino(QStringLiteral("127.0.0.1"), receptor.serverPort(), 10000);
    cliente->envia(relatorio, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(receptor.conexoesAceitas() >= 1, 30000);
    const auto foraDoReceptor = [&receptor] { return descritoresAbertos(getpid()) - receptor.conexoesAceitas(); };
    const int foraDoReceptorNoInicio = foraDoReceptor();
    m_log.limpa();

    for (int i = 1; i < relatorios; ++i)
        cliente->envia(relatorio, nullptr);

    // Pelo menos um por relatório: a porta do receptor foi escolhida pelo sistema, e um processo
    // vizinho que guardou a mesma porta de antes (outro teste) pode bater nela também.
    QTRY_VERIFY_WITH_TIMEOUT(receptor.conexoesAceitas() >= relatorios, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(foraDoReceptor() <= foraDoReceptorNoInicio, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_log.entradas().size(), relatorios - 1, 30000);
    QVERIFY(m_log.contem(0, QStringLiteral("Gravados 8192/10000 bytes")));
}
