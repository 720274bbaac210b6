#ifndef ESCUTADOSYSTEMD_H
#define ESCUTADOSYSTEMD_H

#include <QByteArray>
#include <QTemporaryDir>

// O socket de avisos que o systemd daria ao serviço (NOTIFY_SOCKET): o teste sabe quando ele
// ficou pronto ou começou a parar sem esperar tempo nenhum às cegas.
class EscutaDoSystemd
{
public:
    EscutaDoSystemd();
    ~EscutaDoSystemd();
    EscutaDoSystemd(const EscutaDoSystemd &) = delete;
    EscutaDoSystemd &operator=(const EscutaDoSystemd &) = delete;

    QString caminho() const { return m_dir.filePath(QStringLiteral("notify")); }
    // Espera um datagrama que contenha `aviso` (por exemplo "READY=1").
    bool esperaAviso(const QByteArray &aviso, int prazoMs = 30000);

private:
    QTemporaryDir m_dir;
    int m_socket = -1;
};

#endif
