#ifndef PRAZODAFUNCAO_H
#define PRAZODAFUNCAO_H

#include <QByteArray>

// Quanto o equipamento pode levar para responder a cada função. A biblioteca do driver desiste
// da chamada nesse tempo e o serviço, com quem pediu ainda conectado, abandona o pedido calado
// por esse tempo: os dois lados usam a mesma tabela.
class PrazoDaFuncao
{
public:
    enum Classe {
        Comum,
        // O equipamento fala minutos com a SEFAZ ou recebe muito: ativação, vinculação,
        // certificado, atualização, teste fim a fim e configuração de rede.
        ComASefaz,
        // A extração manda até 5 MiB a 38 400 baud.
        Extracao
    };

    static Classe classe(const QByteArray &codigo);
    static int padraoMs(Classe classe);
    static int padraoMs(const QByteArray &codigo) { return padraoMs(classe(codigo)); }
};

#endif
