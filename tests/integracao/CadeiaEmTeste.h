#ifndef CADEIAEMTESTE_H
#define CADEIAEMTESTE_H

#include "ProcessoDoProjeto.h"

#include <QTemporaryDir>

#include <memory>

class DriverSefaz;

// A cadeia inteira em processos de verdade, num diretório temporário e em portas livres de
// 127.0.0.1: emulador-sat num pseudo-terminal com link fixo e arquivo de estado, zuraduvuduz
// ligado a esse link, e a biblioteca do driver deste processo apontada para o serviço (SAT_BRIDGE).
// Tudo o que foi iniciado termina com o objeto, também quando um teste falha no meio.
class CadeiaEmTeste
{
public:
    enum class Modo { Sat, Mfe };

    CadeiaEmTeste();
    ~CadeiaEmTeste();
    CadeiaEmTeste(const CadeiaEmTeste &) = delete;
    CadeiaEmTeste &operator=(const CadeiaEmTeste &) = delete;

    // Emulador, serviço e biblioteca; verdadeiro quando a cadeia já responde.
    bool inicia(Modo modo = Modo::Sat);
    // Um emulador novo no mesmo link; o estado é o do arquivo do modo (cada modo tem o seu).
    bool iniciaEmulador(Modo modo);
    bool reiniciaEmulador(Modo modo);
    // O emulador fica parado (SIGSTOP): recebe o pedido pela porta e não responde.
    void congelaEmulador();
    // O emulador morre sem aviso, como um equipamento desligado no meio de um pedido.
    void derrubaEmulador();
    int paraServico();
    // O serviço de novo, na mesma porta; verdadeiro quando ele avisou que está pronto.
    bool iniciaServico();
    // Para testes da resposta perdida: o emulador segura a resposta de cada venda e cancelamento
    // por este tempo depois de emitir. Vale a partir do próximo emulador iniciado.
    void defineRetencaoDaVenda(int ms) { m_retencaoDaVendaMs = ms; }
    ProcessoDoProjeto &emulador() { return *m_emulador; }

    // Enquanto a porta serial não está aberta, o serviço perde os pedidos: repete a consulta,
    // com tempo limite curto, até uma resposta com a sessão da própria consulta.
    bool esperaAtender(int prazoMs = 60000);

    QString arquivoDeEstado(Modo modo) const;
    QString diagnostico();

    static DriverSefaz &driver();
    static QString numeroDeSerie();
    static QString codigoDeEmergencia();

private:
    void escreveConfiguracaoDoEmulador() const;
    QString diretorioDoServico() const;

    QTemporaryDir m_dir;
    QString m_link;
    quint16 m_portaDoServico;
    std::unique_ptr<ProcessoDoProjeto> m_emulador;
    std::unique_ptr<ProcessoDoProjeto> m_servico;
    bool m_emuladorCongelado = false;
    int m_sessaoDeSondagem = 990000;
    int m_retencaoDaVendaMs = 0;
};

#endif
