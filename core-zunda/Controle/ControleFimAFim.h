#ifndef CONTROLEFIMAFIM_H
#define CONTROLEFIMAFIM_H

#include "IControl.h"

// Teste fim a fim: uma venda de teste completa, montada sobre o modelo que a tela envia.
class ControleFimAFim : public IControl
{
    Q_OBJECT
public:
    ControleFimAFim();

    // Escreve no modelo os dois CNPJs e a assinatura; falha (sem tocar em xml) se faltar um elemento.
    static bool preparaFimAFim(const IC_param &valores, QString &xml);

public slots:
    void executa(IC_param valores) override;

private:
    void testa(const IC_param &valores, IC_param &resultados);
    static bool trocaCnpjDoElemento(QString &documento, const QString &elemento, const QString &cnpj);
    static void avisa(const QString &texto);
};

#endif
