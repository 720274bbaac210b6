#ifndef LISTASDATELA_H
#define LISTASDATELA_H

#include <QStringList>

class QComboBox;

namespace listas {

// Os 27 estados, "código - sigla - nome", na ordem da lista de ativação (35 - SP no índice 19).
QStringList estadosDaFederacao();
constexpr int indiceDeSaoPaulo = 19;

// Tipos de código para a troca do código de ativação.
QStringList tiposDeCodigo();

// Preenche a lista e seleciona o item.
void preenche(QComboBox *combo, const QStringList &itens, int indice);

// Aberta, a lista mostra cada item inteiro; chamada com a folha de estilo já posta (ela muda a fonte).
void mostraItensInteiros(QComboBox *combo);

// O número antes do primeiro espaço do texto (35 em "35 - SP - SÃO PAULO"); 0 quando não é número.
int numeroInicial(const QString &texto);

} // namespace listas

#endif
