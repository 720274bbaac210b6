#ifndef PARTIDADOZUNDA_H
#define PARTIDADOZUNDA_H

#include <QTemporaryDir>

// Uma cópia do executável zunda num diretório só dela (log e ini ficam junto do executável),
// iniciada no modo de medida da partida: o programa escreve o relógio monotônico do primeiro
// desenho da janela principal e sai.
class PartidaDoZunda
{
public:
    explicit PartidaDoZunda(const QString &executavel);

    bool copiado() const { return m_copiado; }
    QString diretorio() const { return m_dir.path(); }

    // Uma partida até o programa sair; false se ele não saiu normalmente ou não disse quando desenhou.
    bool parte();
    qint64 ateODesenhoMs() const { return m_ateODesenhoMs; }
    qint64 ateASaidaMs() const { return m_ateASaidaMs; }
    QByteArray saida() const { return m_saida; }

private:
    QTemporaryDir m_dir;
    QString m_executavel;
    bool m_copiado = false;
    qint64 m_ateODesenhoMs = -1;
    qint64 m_ateASaidaMs = -1;
    QByteArray m_saida;
};

#endif
