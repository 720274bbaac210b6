#ifndef FONTEDOCODIGO_H
#define FONTEDOCODIGO_H

#include <QString>

// De onde vem um código secreto: nunca da linha de comando, que qualquer usuário vê no `ps`.
class FonteDoCodigo
{
public:
    QString arquivo;             // só o dono pode ler; a primeira linha é o código
    bool entradaPadrao = false;  // a próxima linha da entrada padrão
    QString pedido;              // o que se pergunta quando a entrada é um terminal
    QString variavel;            // variável de ambiente

    // Na ordem: arquivo, entrada padrão, variável. Sem nenhuma, verdadeiro com o código vazio.
    // Falso, com o motivo, quando a fonte pedida não serve.
    bool le(QString *codigo, QString *erro) const;

    // A próxima linha da entrada padrão; num terminal, pede o código sem mostrar o que é digitado.
    static QString linhaDaEntrada(const QString &pedido);
    static bool entradaEhTerminal();

private:
    bool leArquivo(QString *codigo, QString *erro) const;
    // A primeira linha de um arquivo regular do usuário que roda o programa, sem permissão nenhuma
    // para os outros. A conferência é feita no arquivo aberto, sem seguir link: trocar o nome
    // depois dela não muda o que é lido.
    static bool primeiraLinhaSoDoUsuario(const QString &arquivo, QByteArray *linha, QString *erro);
};

#endif
