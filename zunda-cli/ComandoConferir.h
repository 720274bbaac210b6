#ifndef COMANDOCONFERIR_H
#define COMANDOCONFERIR_H

#include <QByteArray>
#include <QJsonArray>

class ExecucaoDoSubcomando;
class ResultadoDoComando;

// A conferência local de uma venda ou de um cancelamento: o subcomando conferir e o aviso que o
// vender e o cancelar dão antes de enviar. Avisa, nunca impede: quem decide é o equipamento.
class ComandoConferir
{
public:
    static ResultadoDoComando conferir(ExecucaoDoSubcomando &execucao);
    // Antes do envio: os achados e as notas na saída de erro, uma linha cada; devolve-os para o
    // JSON do resultado. Com --sem-conferir, nada.
    static QJsonArray avisaAntesDeEnviar(const ExecucaoDoSubcomando &execucao, const QByteArray &documento);
};

#endif
