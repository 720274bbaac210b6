#ifndef TESTETRAVAENTREPROCESSOS_H
#define TESTETRAVAENTREPROCESSOS_H

#include <QObject>

#include <memory>

class PonteFalsa;

// A vez entre processos não fica nas mãos de outro usuário: nada plantado no caminho da trava
// (FIFO, link, arquivo alheio, diretório aberto) prende uma chamada além do seu tempo limite.
class TesteTravaEntreProcessos : public QObject
{
    Q_OBJECT
public:
    TesteTravaEntreProcessos();
    ~TesteTravaEntreProcessos() override;

private slots:
    void initTestCase();
    void cleanup();

    void nadaNoCaminhoPrendeAChamada_data();
    void nadaNoCaminhoPrendeAChamada();
    void outroUsuarioNaoSeguraAVez();

private:
    QByteArray chamaEmOutroProcesso(int sessao);
    QString nomeDoArquivo() const;
    QString caminhoAntigo() const;
    QString caminhoNovo() const;

    std::unique_ptr<PonteFalsa> m_ponte;
    QByteArray m_execucao;
};

#endif
