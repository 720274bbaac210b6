#ifndef RECEPTORQUENAOLE_H
#define RECEPTORQUENAOLE_H

#include <QTcpServer>
#include <QVector>

// Um receptor de status que aceita as conexões e nunca lê nada delas: os bytes ficam no socket
// do sistema. As conexões ficam abertas até o receptor morrer.
class ReceptorQueNaoLe : public QTcpServer
{
    Q_OBJECT
public:
    ReceptorQueNaoLe();
    ~ReceptorQueNaoLe() override;

    int conexoesAceitas() const { return m_descritores.size(); }

protected:
    void incomingConnection(qintptr descritor) override;

private:
    QVector<qintptr> m_descritores;
};

#endif
