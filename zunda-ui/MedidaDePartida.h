#ifndef MEDIDADEPARTIDA_H
#define MEDIDADEPARTIDA_H

#include <QObject>

// Modo de medida da partida: com ZUNDA_MEDE_PARTIDA no ambiente, o primeiro desenho da janela
// observada escreve na saída padrão o relógio monotônico do sistema naquele instante (ms) e
// encerra o programa. Quem o iniciou, com o mesmo relógio, tem o tempo até a janela aparecer.
class MedidaDePartida : public QObject
{
    Q_OBJECT
public:
    static bool pedida();
    explicit MedidaDePartida(QObject *janela);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

#endif
