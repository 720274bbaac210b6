#ifndef EQUIPAMENTOEMTESTE_H
#define EQUIPAMENTOEMTESTE_H

#include "Equipamento.h"

#include <QDateTime>
#include <QStringList>

// Um equipamento no próprio processo do teste, com relógio parado que o teste adianta,
// chamado como a biblioteca o chama (corpo com os argumentos) e com a resposta já em campos.
class EquipamentoEmTeste
{
public:
    explicit EquipamentoEmTeste(bool mfe = false, const QString &arquivoDeEstado = QString());

    bool inicia(QString *erro = nullptr);
    // Numera a sessão sozinho (1, 2, 3...) e a põe na frente dos argumentos.
    QStringList chama(const QByteArray &funcao, const QStringList &argumentos = {});
    QStringList chamaNaSessao(int sessao, const QByteArray &funcao, const QStringList &argumentos);
    int ultimaSessao() const { return m_sessao; }

    void adianta(int segundos) { m_agora = m_agora.addSecs(segundos); }
    QDateTime agora() const { return m_agora; }
    Equipamento &equipamento() { return m_equipamento; }

    // Ativado em SP (ou CE, no MF-e) e vinculado ao aplicativo de teste.
    void ativaEVincula();
    // Uma venda padrão aceita; devolve a resposta.
    QStringList vende(const QString &versao = QStringLiteral("0.07"));

private:
    QDateTime m_agora;
    int m_sessao = 0;
    Equipamento m_equipamento;
};

#endif
