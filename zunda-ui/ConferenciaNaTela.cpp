/*
 * A label that shows the local check's findings for a document and hides itself when there are
 * none. confere writes a heading that counts refusals, then one bullet per finding, and shows the
 * label; limpa clears and hides it.
 */
#include "ConferenciaNaTela.h"

#include "ConferenciaDoCFe.h"

ConferenciaNaTela::ConferenciaNaTela(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("label_conferencia"));
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays hidden until confere finds something.
    hide();
}

void ConferenciaNaTela::confere(const QByteArray &documento)
{
    const QList<Achado> achados = ConferenciaDoCFe::confere(documento);
    if (achados.isEmpty()) {
        limpa();
        return;
    }
    // The number of refusals chooses between the two heading texts.
    const int recusas = ConferenciaDoCFe::recusas(achados).size();
    QStringList linhas;
    linhas << (recusas > 0 ? QStringLiteral("Conferência do arquivo: %1 achado(s) que o equipamento deve recusar. "
                                            "O envio continua possível: quem decide é o equipamento.")
                                 .arg(recusas)
                           : QStringLiteral("Conferência do arquivo: nenhum achado, só notas."));
    for (const Achado &achado : achados)
        linhas << QStringLiteral("• ") + achado.descricao();
    setText(linhas.join(QLatin1Char('\n')));
    show();
}

void ConferenciaNaTela::limpa()
{
    clear();
    hide();
}
