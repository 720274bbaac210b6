/*
 * Base for message handlers. processa emits a signal wired to the object's own pure slot, so a
 * subclass's slot_processar runs on the thread the object lives on. enviaAoRoteador hands outgoing
 * messages to the registered router under this handler's name.
 */
#include "IProcessadorDeMensagens.h"

#include "ExigeConexao.h"
#include "IRoteadorDeMensagens.h"
#include "Loga.h"
#include "RegistroDeComponentes.h"

IProcessadorDeMensagens::IProcessadorDeMensagens(const QString &nome)
    : m_nome(nome)
{
    registraTipoMensagem(QStringLiteral("IProcessadorDeMensagens"));
    exigeConexao(connect(this, &IProcessadorDeMensagens::signal_processar, this,
                         &IProcessadorDeMensagens::slot_processar),
                 QStringLiteral("IProcessadorDeMensagens"), QStringLiteral("Falha conectando envia()"));
}

void IProcessadorDeMensagens::processa(const pbs::Message &msg)
{
    emit signal_processar(msg);
}

void IProcessadorDeMensagens::registraTipoMensagem(const QString &contextoLog)
{
    // Because the type is looked up by name first, only the first processor constructed registers
    // it and logs.
    if (QMetaType::type("pbs::Message") != QMetaType::UnknownType)
        return;
    const int tipo = qRegisterMetaType<pbs::Message>("pbs::Message");
    loga(1, contextoLog, QStringLiteral("registrando tipo pbs::Message, retorno = %1").arg(tipo));
}

void IProcessadorDeMensagens::enviaAoRoteador(const pbs::Message &msg) const
{
    registroDeComponentes->obtemRoteador()->enviaMensagem(m_nome, msg);
}
