#ifndef INICIALIZADORSERVICO_H
#define INICIALIZADORSERVICO_H

#include "OpcoesDoServico.h"

class ClienteTCP;
class ComunicacaoSerial;
class GerenciadorDeStatus;
class ProcessadorStatusAC;
class RoteadorDeMensagens;
class ServidorTCP;
class TradutorCSE;
class TradutorDRS;

// Monta o serviço uma única vez: roteador, enlaces, tradutores e status.
// Os componentes vivem até o fim do processo.
class InicializadorServico
{
public:
    static InicializadorServico &instancia();

    void defineOpcoes(const OpcoesDoServico &opcoes) { m_opcoes = opcoes; }
    // Pode ser chamado de novo: refaz o identificador do PC e a linha de versão, e para na guarda.
    void inicializa();

    InicializadorServico(const InicializadorServico &) = delete;
    InicializadorServico &operator=(const InicializadorServico &) = delete;

private:
    InicializadorServico() = default;
    void montaComponentes();
    QString portaSerialFixa() const;

    OpcoesDoServico m_opcoes;
    bool m_inicializando = false;
    bool m_inicializado = false;

    RoteadorDeMensagens *m_roteador = nullptr;
    ServidorTCP *m_servidorTcp = nullptr;
    TradutorDRS *m_tradutorDrs = nullptr;
    ComunicacaoSerial *m_serial = nullptr;
    TradutorCSE *m_tradutorCse = nullptr;
    ProcessadorStatusAC *m_processadorStatus = nullptr;
    ClienteTCP *m_clienteTcp = nullptr;
    GerenciadorDeStatus *m_gerenciadorStatus = nullptr;
};

#endif
