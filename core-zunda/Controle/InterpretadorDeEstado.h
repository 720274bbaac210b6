#ifndef INTERPRETADORDEESTADO_H
#define INTERPRETADORDEESTADO_H

#include <QHash>
#include <QString>

// A resposta do estado operacional em tabela (um campo por linha, com nome e valor legível) e em resumo.
// As duas guardam a resposta crua em "arquivoEstado.txt", no diretório atual.
class InterpretadorDeEstado
{
public:
    static QString interpretaEstado(const QString &resposta);
    // Só para a resposta de 28 campos do SAT; qualquer outra dá um resumo vazio.
    static QString resumoEstado(const QString &resposta);
    // Código de estado (UF) que o equipamento conhece.
    static bool ufConhecida(int codigo);

private:
    static void salva(const QString &resposta);
    static QString linhaDoCampo(int posicao, const QString &campo);
    static QString rotulo(int posicao);
    static QString valorFormatado(int posicao, const QString &campo);
    static QString nomeDoCodigo(const QStringList &nomes, const QString &campo);
    static QString horaDeEvento(const QString &campo);
    static QString nomeDaUf(const QString &campo);
    static const QHash<int, QString> &nomesDasUfs();
    static QString nomeDoBloqueio(const QString &campo);
};

#endif
