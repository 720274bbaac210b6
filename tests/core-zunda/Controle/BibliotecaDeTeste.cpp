/*
 * Loads the test driver with QLibrary and calls its exported test_* functions by name. They
 * program answers, exceptions and holds for each driver function, and they read back the calls the
 * driver recorded. A failed load or a missing export ends the process through qFatal, so no test
 * runs against a partial driver. chamadas rebuilds each recorded call as a list of strings, and
 * ultimaChamada returns the last one.
 */
#include "BibliotecaDeTeste.h"

#include <QCoreApplication>
#include <QDir>

BibliotecaDeTeste::BibliotecaDeTeste()
    : BibliotecaDeTeste(caminhoNaAplicacao())
{
}

BibliotecaDeTeste::BibliotecaDeTeste(const QString &caminho)
    : m_biblioteca(caminho)
{
    if (!m_biblioteca.load())
        qFatal("driver de teste não carregou: %s", qUtf8Printable(m_biblioteca.errorString()));
}

QString BibliotecaDeTeste::caminhoNaAplicacao()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libdllsat.so"));
}

template <typename Funcao>
Funcao BibliotecaDeTeste::funcao(const char *nome)
{
    // resolve gives null for an absent symbol. The cast to the caller's function type is
    // unchecked, so the signature written at each call site must match the export.
    const auto endereco = reinterpret_cast<Funcao>(m_biblioteca.resolve(nome));
    if (!endereco)
        qFatal("driver de teste sem %s", nome);
    return endereco;
}

void BibliotecaDeTeste::limpa()
{
    funcao<void (*)()>("teste_limpa")();
}

void BibliotecaDeTeste::responde(const QString &funcaoDoDriver, const QString &resposta)
{
    funcao<void (*)(const char *, const char *)>("teste_responde")(funcaoDoDriver.toUtf8().constData(),
                                                                    resposta.toUtf8().constData());
}

void BibliotecaDeTeste::respondeNulo(const QString &funcaoDoDriver)
{
    // Passing a null pointer instead of a text makes the driver's answer for this function a null
    // pointer.
    funcao<void (*)(const char *, const char *)>("teste_responde")(funcaoDoDriver.toUtf8().constData(), nullptr);
}

void BibliotecaDeTeste::lanca(const QString &funcaoDoDriver)
{
    funcao<void (*)(const char *)>("teste_lanca")(funcaoDoDriver.toUtf8().constData());
}

void BibliotecaDeTeste::segura(const QString &funcaoDoDriver)
{
    funcao<void (*)(const char *)>("teste_segura")(funcaoDoDriver.toUtf8().constData());
}

void BibliotecaDeTeste::solta(const QString &funcaoDoDriver)
{
    funcao<void (*)(const char *)>("teste_solta")(funcaoDoDriver.toUtf8().constData());
}

QVector<QStringList> BibliotecaDeTeste::chamadas()
{
    const int quantidade = funcao<int (*)()>("teste_quantidadeDeChamadas")();
    const auto argumento = funcao<const char *(*)(int, int)>("teste_argumento");
    QVector<QStringList> todas;
    for (int chamada = 0; chamada < quantidade; ++chamada) {
        QStringList campos;
        // Indices count up until teste_argumento returns null. For example, an AtivarSAT call with
        // five arguments becomes a six-entry list whose first entry is the export name.
        for (int indice = 0; const char *valor = argumento(chamada, indice); ++indice)
            campos << QString::fromUtf8(valor);
        todas << campos;
    }
    return todas;
}

QStringList BibliotecaDeTeste::ultimaChamada()
{
    const QVector<QStringList> todas = chamadas();
    // When no call was recorded the result is empty, so value(n) on it gives empty strings.
    return todas.isEmpty() ? QStringList() : todas.last();
}
