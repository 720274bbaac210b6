#ifndef CODIGODEBARRAS_H
#define CODIGODEBARRAS_H

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QVector>

// Um código de barras (Code 128) ou QR code pronto para desenhar: as barras ou módulos escuros
// como retângulos numa caixa de 0 a 1, e o tamanho em módulos, para que quem desenha escolha um
// tamanho de módulo inteiro e o símbolo saia nítido em qualquer resolução.
class CodigoDeBarras
{
public:
    enum class Tipo { Code128, QrCode };

    // Code 128 de algarismos (subconjunto C); QR code com correção de erro M, ou L quando o
    // conteúdo não cabe no M.
    static CodigoDeBarras code128(const QString &algarismos);
    static CodigoDeBarras qrCode(const QByteArray &conteudo);

    Tipo tipo() const { return m_tipo; }
    QByteArray dados() const { return m_dados; }
    bool valido() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }
    bool correcaoBaixa() const { return m_correcaoBaixa; }
    int modulosNaLargura() const { return m_largura; }
    int modulosNaAltura() const { return m_altura; }
    const QVector<QRectF> &retangulos() const { return m_retangulos; }

private:
    static CodigoDeBarras gera(Tipo tipo, const QByteArray &dados, int correcao);

    Tipo m_tipo = Tipo::Code128;
    QByteArray m_dados;
    QString m_erro;
    bool m_correcaoBaixa = false;
    int m_largura = 0;
    int m_altura = 0;
    QVector<QRectF> m_retangulos;
};

#endif
