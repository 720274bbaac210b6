#ifndef ARQUIVODEESTADO_H
#define ARQUIVODEESTADO_H

#include <QString>

struct EstadoDoEquipamento;

// O estado do equipamento num arquivo JSON, regravado por inteiro e de forma atômica a cada mudança.
class ArquivoDeEstado
{
public:
    enum class Leitura { Novo, Carregado, Danificado };

    explicit ArquivoDeEstado(QString caminho);

    QString caminho() const { return m_caminho; }
    // Arquivo ausente: equipamento novo. Ilegível ou fora do formato: Danificado, com o motivo.
    Leitura carrega(EstadoDoEquipamento *estado, QString *erro) const;
    bool grava(const EstadoDoEquipamento &estado, QString *erro) const;

private:
    QString m_caminho;
};

#endif
