#ifndef LINKDAPORTA_H
#define LINKDAPORTA_H

#include <QString>

// Link simbólico de nome estável para a porta (o pseudo-terminal muda de nome a cada execução).
// Sai com o emulador, se ainda apontar para a mesma porta.
class LinkDaPorta
{
public:
    LinkDaPorta() = default;
    ~LinkDaPorta();
    LinkDaPorta(const LinkDaPorta &) = delete;
    LinkDaPorta &operator=(const LinkDaPorta &) = delete;

    // Substitui um link que já exista; recusa apagar um arquivo que não seja link.
    bool cria(const QString &caminho, const QString &alvo, QString *erro);

private:
    QString m_caminho;
    QString m_alvo;
};

#endif
