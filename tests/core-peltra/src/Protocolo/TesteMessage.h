/*
 * Declares the Qt Test slots for the message codec: default values, parsing byte by byte or split
 * at any point, two messages in one block, garbage before the magic line, body and header
 * rejections, header and body size limits, a null pointer, name ordering, compression round trips
 * and result texts. Each slot ending in _data supplies rows to the slot of the same name.
 */
#ifndef TESTEMESSAGE_H
#define TESTEMESSAGE_H

#include <QObject>

class TesteMessage : public QObject
{
    Q_OBJECT
private slots:
    void mensagemPadrao();
    void exemploSerializadoByteAByte();
    void exemploRecebidoUmByteDeCadaVez();
    void mensagemPartidaEmQualquerPonto();
    void duasMensagensNoMesmoBloco();
    void lixoAntesDaLinhaMagica_data();
    void lixoAntesDaLinhaMagica();
    void corpoAlteradoDaErroDeChecagemESegueAdiante();
    void cabecalhosRecusados_data();
    void cabecalhosRecusados();
    void valoresDasLinhasDoCabecalho();
    void cabecalhosDeMensagensSeguidas();
    void copiaNaoMudaComAMensagemSeguinte();
    void tamanhoZeroDispensaOCrc();
    void tamanhoDoCorpoNoLimite();
    void limiteDoCabecalho_data();
    void limiteDoCabecalho();
    void doisFinsDeLinhaAindaNaoFechamOCabecalho();
    void ponteiroNuloEhErro();
    void nomesOrdenadosPorByte();
    void compressaoIdaEVolta();
    void descompressaoRecusada_data();
    void descompressaoRecusada();
    void textosDosResultados();
};

#endif
