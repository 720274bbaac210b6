#ifndef SORTEIODESESSOES_H
#define SORTEIODESESSOES_H

#include <QList>
#include <QString>

// Números de sessão sorteados, de seis algarismos, que não repetem nenhum dos últimos cem usados
// nesta máquina. O equipamento guarda as respostas das sessões recentes; um número repetido logo
// depois faria a consulta por sessão responder pela chamada errada. Os números usados ficam num
// arquivo, lido e regravado sob uma trava, para valer entre execuções e entre processos.
class SorteioDeSessoes
{
public:
    static constexpr int guardados = 100;

    explicit SorteioDeSessoes(const QString &arquivo);

    // Sem o arquivo ou sem a trava, o sorteio segue evitando só os números deste processo.
    int proxima();

private:
    QList<int> leUsados() const;
    void gravaUsados(const QList<int> &usados) const;
    static int sorteiaFora(const QList<int> &usados);

    QString m_arquivo;
    QList<int> m_usadosNoProcesso;
};

#endif
