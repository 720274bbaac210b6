#ifndef PORTADOEQUIPAMENTO_H
#define PORTADOEQUIPAMENTO_H

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// O lado do equipamento na linha serial: um pseudo-terminal aberto aqui, ou um dispositivo serial.
// Do pseudo-terminal, o emulador mantém aberto também o lado da ponte: ela fecha e reabre a porta
// antes de cada escrita, e sem essa referência o terminal seria desligado a cada fechamento.
class PortaDoEquipamento : public QObject
{
    Q_OBJECT
public:
    explicit PortaDoEquipamento(QObject *parent = nullptr);
    ~PortaDoEquipamento() override;

    // `dispositivo` vazio: pseudo-terminal em modo cru; senão, o dispositivo em modo cru a 38400.
    bool abre(const QString &dispositivo, QString *erro);
    // O caminho que a ponte deve abrir.
    QString caminho() const { return m_caminho; }
    void escreve(const QByteArray &dados);

signals:
    void recebe(const QByteArray &dados);
    // A porta deixou de funcionar (dispositivo removido, erro de leitura ou escrita).
    void falhou(const QString &motivo);

private:
    bool abrePseudoTerminal(QString *erro);
    bool abreDispositivo(const QString &dispositivo, QString *erro);
    void passaAVigiar();
    void le();
    void descarrega();
    void fecha();

    int m_descritor = -1;
    int m_ladoDaPonte = -1;
    QString m_caminho;
    QByteArray m_pendente;
    int m_jaEscritos = 0;       // do início de m_pendente
    QSocketNotifier *m_leitura = nullptr;
    QSocketNotifier *m_escrita = nullptr;
};

#endif
