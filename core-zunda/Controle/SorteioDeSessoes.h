#ifndef SORTEIODESESSOES_H
#define SORTEIODESESSOES_H

#include <QByteArray>
#include <QList>
#include <QString>

// Números de sessão sorteados, de seis algarismos, que não repetem nenhum dos últimos cem usados
// nesta máquina. O equipamento guarda as respostas das sessões recentes; um número repetido logo
// depois faria a consulta por sessão responder pela chamada errada. Os números usados ficam num
// arquivo do usuário, lido e regravado sob uma trava, para valer entre execuções e entre processos.
class SorteioDeSessoes
{
public:
    static constexpr int guardados = 100;
    // Quem segura a trava só lê e regrava umas linhas: esperar mais que isto é trava esquecida.
    static constexpr int esperaDaTravaMs = 1000;

    explicit SorteioDeSessoes(const QString &arquivo);

    // Sem o arquivo ou sem a trava, o sorteio segue evitando só os números deste processo.
    int proxima();

private:
    // Sorteia fora dos números do arquivo e dos deste processo e regrava o arquivo, sob a trava.
    // Falso quando o arquivo não serve (não é do usuário, não é arquivo comum) ou a trava não veio.
    bool sorteiaNoArquivo(int *numero);
    int sorteiaComOsDoArquivo(const QByteArray &conteudo, QByteArray *regravado);
    int sorteiaFora(QList<int> usados) const;

    QString m_arquivo;
    QList<int> m_usadosNoProcesso;
};

#endif
