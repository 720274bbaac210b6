#ifndef DATADOEQUIPAMENTO_H
#define DATADOEQUIPAMENTO_H

#include <QString>

// Datas como o equipamento as escreve (aaaaMMdd e aaaaMMddhhmmss), mostradas como dd/MM/aaaa [hh:mm:ss].
class DataDoEquipamento
{
public:
    static bool ehDataHora(const QString &campo);
    // Um campo que não é data (ou é uma data que não existe) fica como veio.
    static QString formataDataHora(const QString &campo);
    static QString formataData(const QString &campo);
};

#endif
