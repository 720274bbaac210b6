#ifndef CODIGODEATIVACAO_H
#define CODIGODEATIVACAO_H

#include <QByteArray>
#include <QString>

// O código de ativação guardado como resumo com sal: o arquivo de estado nunca o traz em claro.
class CodigoDeAtivacao
{
public:
    CodigoDeAtivacao() = default;
    CodigoDeAtivacao(QByteArray sal, QByteArray resumo);

    static CodigoDeAtivacao de(const QString &codigo);
    // De 8 a 32 letras ou algarismos ASCII.
    static bool formatoValido(const QString &codigo);

    bool definido() const { return !m_resumo.isEmpty(); }
    bool confere(const QString &codigo) const;

    QByteArray sal() const { return m_sal; }
    QByteArray resumo() const { return m_resumo; }

private:
    static QByteArray resumoDe(const QByteArray &sal, const QString &codigo);

    QByteArray m_sal;
    QByteArray m_resumo;
};

#endif
