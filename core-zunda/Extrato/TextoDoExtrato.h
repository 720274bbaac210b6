#ifndef TEXTODOEXTRATO_H
#define TEXTODOEXTRATO_H

#include <QString>
#include <QStringList>

// Como os campos do CF-e aparecem no extrato e como o texto cabe nas colunas do papel. Nada se
// perde: o que não cabe numa linha vai para a seguinte.
class TextoDoExtrato
{
public:
    // "1234.5" → "1.234,5": o valor como está no XML, com vírgula decimal e separador de milhar.
    static QString valor(const QString &xml);
    // "3.0000" → "3", "1.2500" → "1,25".
    static QString quantidade(const QString &xml);
    // CPF e CNPJ com a pontuação de costume; outro texto fica como está.
    static QString documento(const QString &algarismos);
    // 44 algarismos em 11 grupos de 4.
    static QString chaveEmGrupos(const QString &chave);
    // "dd/mm/aaaa - hh:mm:ss" de AAAAMMDD e HHMMSS.
    static QString dataEHora(const QString &data, const QString &hora);
    static QString nomeDoPagamento(const QString &codigo);
    // Travessões, aspas curvas, reticências e afins na forma simples ("-", "\"", "..."), que
    // toda impressora tem: assim não viram "?".
    static QString semTipografia(const QString &texto);

    // Quebra nos espaços; palavra maior que a linha é cortada, e nada se perde. Tempo linear no
    // tamanho do texto, mesmo numa palavra sem fim.
    static QStringList quebra(const QString &texto, int colunas);
    // Rótulo à esquerda e valor à direita; sem espaço para os dois, o valor vai para a linha de baixo.
    static QStringList emDuasColunas(const QString &esquerda, const QString &direita, int colunas);
    static QString centralizado(const QString &texto, int colunas);
};

#endif
