/*
 * Builds the fixed item lists used by the page combos, fills those combos and widens their open
 * lists, and reads the leading number back from a chosen item.
 */
#include "ListasDaTela.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace listas {

QStringList estadosDaFederacao()
{
    struct Estado
    {
        int codigo;
        const char *modelo;
    };
    // The order here fixes the indices: São Paulo is the 20th entry, which gives
    // listas::indiceDeSaoPaulo = 19.
    static const Estado estados[] = {
        {11, "%1 - RO - RONDÔNIA"}, {12, "%1 - AC - ACRE"}, {13, "%1 - AM - AMAZONAS"},
        {14, "%1 - RR - RORAIMA"}, {15, "%1 - PA - PARÁ"}, {16, "%1 - AP - AMAPÁ"},
        {17, "%1 - TO - TOCANTINS"}, {21, "%1 - MA - MARANHÃO"}, {22, "%1 - PI - PIAUÍ"},
        {23, "%1 - CE - CEARÁ"}, {24, "%1 - RN - RIO GRANDE DO NORTE"}, {25, "%1 - PB - PARAÍBA"},
        {26, "%1 - PE - PERNAMBUCO"}, {27, "%1 - AL - ALAGOAS"}, {28, "%1 - SE - SERGIPE"},
        {29, "%1 - BA - BAHIA"}, {31, "%1 - MG - MINAS GERAIS"}, {32, "%1 - ES - ESPIRITO SANTO"},
        {33, "%1 - RJ - RIO DE JANEIRO"}, {35, "%1 - SP - SÃO PAULO"}, {41, "%1 - PR - PARANÁ"},
        {42, "%1 - SC - SANTA CATARINA"}, {43, "%1 - RS - RIO GRANDE DO SUL"}, {50, "%1 - MS - MATO GROSSO DO SUL"},
        {51, "%1 - MT - MATO GROSSO"}, {52, "%1 - GO - GOIÁS"}, {53, "%1 - DF - DISTRITO FEDERAL"},
    };
    QStringList itens;
    // The text is read as UTF-8 for the accented names, then %1 takes the code: {35, "%1 - SP -
    // SÃO PAULO"} gives "35 - SP - SÃO PAULO".
    for (const Estado &estado : estados)
        itens << QString::fromUtf8(estado.modelo).arg(estado.codigo);
    return itens;
}

QStringList tiposDeCodigo()
{
    return {QStringLiteral("1 - Codigo Ativação"), QStringLiteral("2 - Codigo Ativação de Emergência")};
}

void preenche(QComboBox *combo, const QStringList &itens, int indice)
{
    // Old items are removed first, so calling this again replaces the list rather than appending
    // to it.
    combo->clear();
    combo->addItems(itens);
    combo->setCurrentIndex(indice);
}

// O item da lista aberta desenhado como numa tabela, com a largura que ele mesmo pede: o desenho de
// menu usado por padrão pedia menos do que ocupava e cortava o meio do texto ("Ativ…o").
void mostraItensInteiros(QComboBox *combo)
{
    // Polishing first applies the style sheet's font, so the width measured below matches the
    // drawn text.
    combo->ensurePolished();
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    QAbstractItemView *itens = combo->view();
    // The scroll bar is counted only when items exceed the visible rows: 27 states with Qt's
    // default of 10 visible rows need it.
    const bool rola = combo->count() > combo->maxVisibleItems();
    // The width is the widest item plus the view frame on both sides, plus the scroll bar when
    // there is one.
    itens->setMinimumWidth(itens->sizeHintForColumn(combo->modelColumn()) + 2 * itens->frameWidth()
                           + (rola ? itens->verticalScrollBar()->sizeHint().width() : 0));
}

int numeroInicial(const QString &texto)
{
    // Takes the text up to the first space: "35 - SP" gives "35", then 35. A non-number or an
    // empty text gives 0.
    return texto.section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace listas
