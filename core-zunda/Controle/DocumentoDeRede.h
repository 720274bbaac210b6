#ifndef DOCUMENTODEREDE_H
#define DOCUMENTODEREDE_H

#include "TiposDeConsulta.h"

// Configuração de rede no formato que o equipamento lê: um documento XML por interface, numa linha só.
// Os valores do usuário entram como dados de caractere, com os caracteres especiais do XML escapados.
class DocumentoDeRede
{
public:
    // Cada um é vazio quando a interface não está ativa ("sim").
    static QString cabo(const IC_param &valores);
    static QString wifi(const IC_param &valores);
    static QString modem(const IC_param &valores);

    // MF-e: os documentos das interfaces ativas pela prioridade, cada parte seguida de "|".
    static QString porPrioridade(const IC_param &valores);
    // MF-e: as partes na ordem dada, cada uma seguida de "|", completadas com vazias até as três
    // prioridades; um "|" dentro de um documento vai como referência de caractere.
    static QString juntaPorPrioridade(QStringList documentos);

    static constexpr int prioridadesDoMfe = 3;

private:
    static bool ativa(const IC_param &valores, const char *chave);
    static QString documento(const QString &elementos);
    static QString elemento(const QString &nome, const QString &valor);
    static QString elementoDoPedido(const QString &nome, const IC_param &valores, const QString &chave);
    static QString enderecos(const IC_param &valores, const QString &prefixo);
    // O proxy do cabo ou do Wi-Fi, conforme o prefixo das chaves do pedido.
    static QString proxy(const IC_param &valores, const QString &prefixo);
    static QString escapa(QString valor);
};

#endif
