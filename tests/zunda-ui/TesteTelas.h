#ifndef TESTETELAS_H
#define TESTETELAS_H

#include <QObject>

// As páginas de ativação, vinculação e troca de código e o teste fim a fim: o pedido que cada botão
// monta a partir dos widgets, o que o driver recebe, as caixas e o que fica guardado.
class TesteTelas : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void ativacaoPedeComOsTextosDaPagina();
    void ativacaoSoAvancaNoSucesso();
    void codigoGuardadoComecaComModuloAtivo();
    void cnpjComecaNaPrimeiraPosicaoVazia_data();
    void cnpjComecaNaPrimeiraPosicaoVazia();
    void ativacaoCarregaOParGuardado_data();
    void ativacaoCarregaOParGuardado();
    void vinculacaoUsaOCodigoDaAtivacaoEGuardaAPagina();
    void vinculacaoCarregaOQueFoiGuardado();
    void trocaDeCodigoSubstituiOGuardado_data();
    void trocaDeCodigoSubstituiOGuardado();
    void fimAFimDaVinculacao_data();
    void fimAFimDaVinculacao();
    void fimAFimDasFuncoesPassaPeloDialogo();
    void fimAFimDasFuncoesEnviaOCodigoDoDialogo_data();
    void fimAFimDasFuncoesEnviaOCodigoDoDialogo();
};

#endif
