/*
 * Handles status messages delivered by the router. The constructor moves the processor onto the
 * router's thread and clears the shared status items. Each message whose body splits into exactly
 * m_camposEsperados '|'-separated fields sets the received flag and stores those fields.
 */
#include "ProcessadorStatusAC.h"

#include "DadosDoSistema.h"
#include "IRoteadorDeMensagens.h"
#include "Loga.h"
#include "ProtegeOperacao.h"
#include "RegistroDeComponentes.h"

namespace {

const QString contexto = QStringLiteral("ProcessadorStatusAC");

} // namespace

ProcessadorStatusAC::ProcessadorStatusAC()
    : IProcessadorDeMensagens(contexto)
{
    // The processor now lives on the router's thread. processa calls from that thread reach
    // slot_processar directly, and calls from other threads are queued.
    moveToThread(registroDeComponentes->obtemRoteador()->obtemThread());
    DadosDoSistema &dados = DadosDoSistema::instancia();
    dados.atualizaDado(DadosDoSistema::StatusAcRecebido, 0);
    for (int campo = 0; campo < m_camposEsperados; ++campo)
        dados.atualizaDado(DadosDoSistema::PrimeiroCampoStatusAc + campo, QString());
}

void ProcessadorStatusAC::slot_processar(pbs::Message msg)
{
    protegeOperacao(contexto, "slot_processar", [&] { guardaCampos(msg); });
}

void ProcessadorStatusAC::guardaCampos(const pbs::Message &msg) const
{
    // O corpo vale até o primeiro NUL.
    const QString texto = QString::fromLatin1(msg.content().constData());
    loga(1, contexto, QStringLiteral("Recebida mensagem com dados=%1").arg(texto));
    const QStringList campos = texto.split(QLatin1Char('|'));
    // A count mismatch leaves the previous flag and fields unchanged. For example, "a|b|" splits
    // into three fields, and the last one is empty.
    if (campos.size() != m_camposEsperados) {
        loga(3, contexto, QStringLiteral("Mensagem com tamanho %1, diferente do esperado (%2). Descartando")
                              .arg(campos.size())
                              .arg(m_camposEsperados));
        return;
    }
    DadosDoSistema &dados = DadosDoSistema::instancia();
    dados.atualizaDado(DadosDoSistema::StatusAcRecebido, 1);
    for (int campo = 0; campo < m_camposEsperados; ++campo)
        dados.atualizaDado(DadosDoSistema::PrimeiroCampoStatusAc + campo, campos.at(campo));
}
