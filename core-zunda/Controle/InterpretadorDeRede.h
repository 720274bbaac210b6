#ifndef INTERPRETADORDEREDE_H
#define INTERPRETADORDEREDE_H

#include <QStringList>

// Linhas de tabela para os documentos de rede que vêm no estado operacional: a configuração de uma
// interface ("config") ou a lista de redes Wi-Fi à vista ("redes"). O documento é cortado nos sinais
// das marcas, sem leitor de XML: espera-se uma linha só, sem texto entre o fim de uma marca e a próxima.
class InterpretadorDeRede
{
public:
    static QString rotuloElementoRede(const QString &nome);
    static QString tabelaConfiguracaoRede(const QString &rotulo, const QString &xml);
    static QString tabelaListaRedes(const QString &rotulo, const QString &xml);
    // As senhas (Wi-Fi, modem, proxy) não aparecem: nem nas linhas da tabela, nem no texto de uma
    // resposta mostrada crua.
    static QString escondeSenhas(const QString &texto);

private:
    static bool ehSenha(const QString &nome);
    static QStringList corta(const QString &xml);
    static bool ehMarcaDoDocumento(const QString &parte, const QString &raiz);
    // Elemento simples vira rótulo e valor; o resto aparece cru, marcado com ".?".
    static QString linhaDoElemento(const QString &parte, const QString &rotuloDoElemento, const QString &recuo,
                                   const QString &rotulo);
};

#endif
