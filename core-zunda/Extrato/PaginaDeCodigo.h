#ifndef PAGINADECODIGO_H
#define PAGINADECODIGO_H

#include <QByteArray>
#include <QString>

// Página de código da impressora térmica (CP850 ou CP860): texto em bytes, um por caractere.
// O que não existe na página vira a letra sem acento, se ela existir, ou "?"; quem chama recebe a
// conta dos trocados para avisar no próprio extrato.
class PaginaDeCodigo
{
public:
    enum class Tabela { Cp850, Cp860 };

    explicit PaginaDeCodigo(Tabela tabela = Tabela::Cp850);

    // Número da tabela no comando de seleção da impressora (ESC t n).
    int numeroNaImpressora() const;
    QString nome() const;
    QByteArray codifica(const QString &texto, int *substituidos) const;

private:
    char byteDe(uint codigo) const;

    Tabela m_tabela;
};

#endif
