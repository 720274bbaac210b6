#ifndef TESTERELATORIOSSEMLEITURA_H
#define TESTERELATORIOSSEMLEITURA_H

#include <QObject>

class LogDeTeste;

// O enlace dos relatórios de status diante de um receptor que aceita e nunca lê.
class TesteRelatoriosSemLeitura : public QObject
{
    Q_OBJECT
public:
    explicit TesteRelatoriosSemLeitura(LogDeTeste &log) : m_log(log) {}

private slots:
    void relatoriosSeguemENadaCresce();

private:
    LogDeTeste &m_log;
};

#endif
