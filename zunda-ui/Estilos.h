#ifndef ESTILOS_H
#define ESTILOS_H

#include <QString>

// Cores das janelas, no formato que vai entre os parênteses de rgb(...).
extern const QString COR_DESTAQUE;
extern const QString COR_MOLDURA;
extern const QString COR_BRANCO;

// Folhas de estilo montadas uma vez, na partida, a partir das cores acima.
extern const QString ESTILO_JANELA;
extern const QString ESTILO_BOTOES_ABA;
extern const QString ESTILO_BOTOES_INTERFACE;
extern const QString ESTILO_PAGINAS;
extern const QString ESTILO_PAGINAS_REDE;
extern const QString ESTILO_BARRA_PROGRESSO;
extern const QString ESTILO_CABECALHO_TABELA;

#endif
