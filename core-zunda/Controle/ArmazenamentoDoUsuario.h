#ifndef ARMAZENAMENTODOUSUARIO_H
#define ARMAZENAMENTODOUSUARIO_H

#include <QSettings>

#include <cstdint>

// As configurações do usuário (organização "KOVEX", programa "ZUNDA"), abertas já dentro de um
// grupo: o que as telas guardam entre uma partida e outra, e o par do código de ativação que a
// janela e a linha de comando mantêm iguais. Os segredos ficam cifrados com a chave ao lado, e o
// arquivo é só do dono.
class ArmazenamentoDoUsuario
{
public:
    explicit ArmazenamentoDoUsuario(const QString &grupo);
    ~ArmazenamentoDoUsuario();

    QSettings &settings() { return m_settings; }

    QString texto(const QString &chave, const QString &padrao = QString()) const;
    int inteiro(const QString &chave, int padrao = 0) const;
    void grava(const QString &chave, const QVariant &valor);

    // Uma chave nova a cada gravação, guardada ao lado do texto cifrado.
    void sorteiaChaveDaCifra();
    void gravaCifrado(const QString &chave, const QString &claro);
    // Sem o texto ou sem a chave, vale o padrão; um texto que não decifra lê-se vazio.
    QString textoCifrado(const QString &chave, const QString &padrao = QString()) const;

    // Um segredo sozinho no grupo, com uma chave nova.
    static void gravaSegredo(const QString &grupo, const QString &chave, const QString &claro);
    static QString leSegredo(const QString &grupo, const QString &chave);

private:
    // Nos arquivos de cada sistema: o formato nativo do Windows é o registro, sem arquivo para
    // proteger nem criar.
    static bool guardadoEmArquivo(const QSettings &settings);
    static void criaSoDoDono(const QSettings &settings);
    std::uint64_t chaveGuardada() const;

    QSettings m_settings;
};

#endif
