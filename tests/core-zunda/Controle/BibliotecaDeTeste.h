#ifndef BIBLIOTECADETESTE_H
#define BIBLIOTECADETESTE_H

#include <QLibrary>
#include <QStringList>
#include <QVector>

// Fala com o driver de teste carregado de um caminho: preenche a tabela de respostas e lê as chamadas.
class BibliotecaDeTeste
{
public:
    // O driver que o processo acha no diretório da aplicação.
    BibliotecaDeTeste();
    explicit BibliotecaDeTeste(const QString &caminho);

    void limpa();
    void responde(const QString &funcao, const QString &resposta);
    void respondeNulo(const QString &funcao);
    void lanca(const QString &funcao);
    // A chamada da função fica presa (já anotada) até solta().
    void segura(const QString &funcao);
    void solta(const QString &funcao);

    // Cada chamada: o nome da exportação e os argumentos recebidos, em texto.
    QVector<QStringList> chamadas();
    QStringList ultimaChamada();

    static QString caminhoNaAplicacao();

private:
    template <typename Funcao>
    Funcao funcao(const char *nome);

    QLibrary m_biblioteca;
};

#endif
