#ifndef TESTEGRAVACAONODESTINO_H
#define TESTEGRAVACAONODESTINO_H

#include <QObject>
#include <QTemporaryDir>

// O destino trocado por outro usuário entre a conferência e a gravação (ou plantado antes) nunca
// desvia os bytes para um arquivo só de root.
class TesteGravacaoNoDestino : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void corridas_data();
    void corridas();

private:
    QString noDiretorio(const QString &nome) const;
    // Um link como o dono do diretório o deixaria: dele, não de quem grava.
    bool linkDeOutro(const QString &alvo, const QString &link) const;

    QTemporaryDir m_base;
    QString m_compartilhado; // de outro usuário, onde o destino é informado
    QString m_protegido;     // diretório só de root, com o arquivo que nunca pode mudar
    QString m_arquivoDeRoot;
};

#endif
