#ifndef PORTADOEQUIPAMENTO_H
#define PORTADOEQUIPAMENTO_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// O lado do equipamento na linha serial: um pseudo-terminal aberto aqui, ou um dispositivo serial.
// Do pseudo-terminal, o emulador mantém aberto também o lado da ponte: ela fecha e reabre a porta
// antes de cada escrita, e sem essa referência o terminal seria desligado a cada fechamento.
class PortaDoEquipamento : public QObject
{
    Q_OBJECT
public:
    explicit PortaDoEquipamento(QObject *parent = nullptr);
    ~PortaDoEquipamento() override;

    // `dispositivo` vazio: pseudo-terminal em modo cru (o Windows não tem); senão, o dispositivo
    // em modo cru a 38400.
    bool abre(const QString &dispositivo, QString *erro);
    // O caminho que a ponte deve abrir.
    QString caminho() const { return m_caminho; }
    void escreve(const QByteArray &dados);

signals:
    void recebe(const QByteArray &dados);
    // A porta deixou de funcionar (dispositivo removido, erro de leitura ou escrita).
    void falhou(const QString &motivo);

private:
    // A porta aberta, como cada sistema a guarda: descritores vigiados pelo laço de eventos no
    // Unix, a porta serial do Qt no Windows.
    class Sistema;
    std::unique_ptr<Sistema> m_sistema;
    QString m_caminho;
};

#endif
