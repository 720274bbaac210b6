/*
 * Wraps an Equipamento for tests that run in the same process. The parameters give it a clock that
 * reads this wrapper's m_agora through a pointer, so adianta moves the equipment's time without
 * restarting it. Each call goes in the form the library sends it: a session number, then the UTF-8
 * arguments, encoded together. The text reply is split on pipes. ativaEVincula and vende chain the
 * standard calls using the DadosDeTeste values.
 */
#include "EquipamentoEmTeste.h"

#include "ArgumentosDaChamada.h"
#include "DadosDeTeste.h"
#include "VendaDeTeste.h"

#include <QtTest>

namespace {

ParametrosDoEquipamento parametros(bool mfe, const QString &arquivo, const QDateTime *agora)
{
    ParametrosDoEquipamento p;
    p.mfe = mfe;
    p.arquivoDeEstado = arquivo;
    p.codigoDeEmergencia = DadosDeTeste::codigoDeEmergencia();
    p.numeroDeSerie = DadosDeTeste::numeroDeSerie();
    // The lambda keeps the address of m_agora rather than its value, so every read sees the latest
    // adianta.
    p.relogio = [agora] { return *agora; };
    return p;
}

} // namespace

EquipamentoEmTeste::EquipamentoEmTeste(bool mfe, const QString &arquivoDeEstado)
    : m_agora(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)))
    , m_equipamento(parametros(mfe, arquivoDeEstado, &m_agora))
{
}

bool EquipamentoEmTeste::inicia(QString *erro)
{
    QString motivo;
    const bool iniciado = m_equipamento.inicia(&motivo);
    if (erro)
        *erro = motivo;
    return iniciado;
}

QStringList EquipamentoEmTeste::chama(const QByteArray &funcao, const QStringList &argumentos)
{
    // Pre-increment: the first call uses session 1, the second session 2, and so on; ultimaSessao
    // reports the one just used.
    return chamaNaSessao(++m_sessao, funcao, argumentos);
}

QStringList EquipamentoEmTeste::chamaNaSessao(int sessao, const QByteArray &funcao, const QStringList &argumentos)
{
    QList<QByteArray> corpo{QByteArray::number(sessao)};
    for (const QString &argumento : argumentos)
        corpo << argumento.toUtf8();
    return QString::fromUtf8(m_equipamento.responde(funcao, ArgumentosDaChamada::codifica(corpo))).split(QLatin1Char('|'));
}

void EquipamentoEmTeste::ativaEVincula()
{
    // The activation UF follows the family: 23 for MF-e, 35 for SAT.
    const QString uf = m_equipamento.estado().mfe ? QStringLiteral("23") : QStringLiteral("35");
    // On a mismatch QCOMPARE returns from this void method, so the association is not attempted
    // after a failed activation.
    QCOMPARE(chama("AtivarSAT", {"1", DadosDeTeste::codigo(), DadosDeTeste::cnpjContribuinte(), uf}).value(1),
             QStringLiteral("04000"));
    QCOMPARE(chama("AssociarAssinatura", {DadosDeTeste::codigo(),
                                          DadosDeTeste::cnpjSoftwareHouse() + DadosDeTeste::cnpjContribuinte(),
                                          DadosDeTeste::assinaturaAC()})
                 .value(1),
             QStringLiteral("13000"));
}

QStringList EquipamentoEmTeste::vende(const QString &versao)
{
    VendaDeTeste venda;
    venda.versao = versao;
    return chama("EnviarDadosVenda", {DadosDeTeste::codigo(), QString::fromUtf8(venda.xml())});
}
