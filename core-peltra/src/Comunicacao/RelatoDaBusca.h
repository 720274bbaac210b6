#ifndef RELATODABUSCA_H
#define RELATODABUSCA_H

#include "DispositivosDoSistema.h"
#include "PortaSerialEncontrada.h"

#include <QList>
#include <QSerialPort>
#include <QStringList>

// Diz no log por que o enlace não abriu: as portas presentes e por que cada uma não serve, o
// equipamento USB sem porta serial, ou a falha ao abrir a escolhida. Uma vez, e de novo só quando
// o que se vê muda: a busca se repete a cada meio segundo.
class RelatoDaBusca
{
public:
    explicit RelatoDaBusca(const QString &contexto);

    void semEscolha(const QList<PortaSerialEncontrada> &presentes);
    void falhaAoAbrir(const QString &caminho, QSerialPort::SerialPortError erro, const QString &textoDoErro);
    // Aberta: a próxima falha é dita de novo, mesmo igual à anterior.
    void aberta() { m_ultimo.clear(); }

    // Por que a porta não abriu: sumiu, sem permissão para o grupo, ocupada (por quem, quando se vê).
    QString motivoDaFalha(const QString &caminho, QSerialPort::SerialPortError erro, const QString &textoDoErro) const;

private:
    QStringList equipamentosSemPorta() const;
    void registra(const QStringList &linhas);

    QString m_contexto;
    DispositivosDoSistema m_dispositivos;
    QStringList m_ultimo;
};

#endif
