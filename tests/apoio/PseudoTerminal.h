#ifndef PSEUDOTERMINAL_H
#define PSEUDOTERMINAL_H

#include <QByteArray>
#include <QString>

// Um pseudo-terminal em modo cru: o teste fala pelo lado mestre, o programa abre o escravo.
// Mantém também um descritor do escravo, para que o programa possa fechar e reabrir a porta.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool aberto() const { return m_mestre >= 0; }
    QString caminhoEscravo() const { return m_caminhoEscravo; }

    bool escreve(const QByteArray &dados);
    // Lê até juntar `quantos` bytes ou o prazo acabar.
    QByteArray le(int quantos, int prazoMs);
    // Lê até aparecer `fim` no que já chegou, ou o prazo acabar.
    QByteArray leAte(const QByteArray &fim, int prazoMs);
    void fecha();

private:
    int m_mestre = -1;
    int m_escravo = -1;
    QString m_caminhoEscravo;
};

#endif
