#ifndef ENCERRAMENTOPORSINAL_H
#define ENCERRAMENTOPORSINAL_H

#include <QObject>
#include <QString>

// SIGTERM e SIGINT (no Windows, Ctrl+C, Ctrl+Break e o fechamento do console) terminam o laço
// de eventos normalmente (código 0), pelo próprio laço: o tratador só avisa, e o laço encerra.
class EncerramentoPorSinal : public QObject
{
    Q_OBJECT
public:
    explicit EncerramentoPorSinal(QObject *parent = nullptr);
    ~EncerramentoPorSinal() override;

    bool instala(QString *erro);

private:
    int m_aviso = -1; // o descritor do aviso, no Unix
};

#endif
