/*
 * Base class for the main-window pages. It keeps the form and a name used in connection errors,
 * forwards progress to exibeAndamento and adds the activation page's codes to requests. It also
 * holds a typed code pair until an answer shows whether it was accepted.
 */
#include "ViewDaJanela.h"

#include "CodigoGuardado.h"
#include "ExigeConexao.h"
#include "RegistroDeComponentes.h"
#include "ui_mainWindow2.h"

ViewDaJanela::ViewDaJanela(const QString &nome, Ui::mainWindow2 *form, IControl *controle)
    : IView(controle)
    , m_form(form)
{
    m_nome = nome;
}

void ViewDaJanela::reportaAndamento(PASSOS_EXECUCAO passo)
{
    exibeAndamento(passo);
}

void ViewDaJanela::insereCodigosDaAtivacao(IC_param &pedido) const
{
    pedido.insert(QStringLiteral("codigo"), m_form->lineEdit_codigo->text());
    pedido.insert(QStringLiteral("confCod"), m_form->lineEdit_confCodigo->text());
}

void ViewDaJanela::guardaCodigoSeAceito(const QString &par)
{
    m_parAConfirmar = par;
}

void ViewDaJanela::confirmaCodigo(const IC_param &resultados)
{
    // The pair is split at the first '|'. Section 0 is the code and everything after it is the
    // confirmation, so "ab|cd" stores "ab" and "cd".
    if (!m_parAConfirmar.isEmpty() && resposta(resultados).aceita())
        CodigoGuardado::grava(registroDeComponentes->obtemConfiguracao(), m_parAConfirmar.section(QLatin1Char('|'), 0, 0),
                              m_parAConfirmar.section(QLatin1Char('|'), 1));
    // Cleared whatever the answer, so a pair is checked against a single response and never saved
    // by a later one.
    m_parAConfirmar.clear();
}

void ViewDaJanela::exigeConexaoDe(bool conectou, const QString &descricao) const
{
    exigeConexao(conectou, m_nome, QStringLiteral("Falha conectando a %1").arg(descricao));
}
