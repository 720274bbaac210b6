#ifndef ENCERRAMENTOPORSINAL_H
#define ENCERRAMENTOPORSINAL_H

#include <QObject>
#include <QString>

// SIGTERM e SIGINT terminam o laço de eventos normalmente (código 0), pelo próprio laço:
// o tratador do sinal só avisa por um descritor, que o laço vigia.
class EncerramentoPorSinal : public QObject
{
    Q_OBJECT
public:
    explicit EncerramentoPorSinal(QObject *parent = nullptr);
    ~EncerramentoPorSinal() override;

    bool instala(QString *erro);

private:
    int m_aviso = -1;
};

#endif
