#ifndef REGISTRODECOMPONENTES_H
#define REGISTRODECOMPONENTES_H

class ILogDebug;
class IConfiguracao;
class IRoteadorDeMensagens;

// Ponteiros não proprietários para os componentes de todo o processo.
// Escrito só na partida, antes de existirem as threads que o leem; depois só é lido.
struct RegistroDeComponentes
{
    void registraLog(ILogDebug *log) { m_log = log; }
    ILogDebug *obtemLog() const { return m_log; }

    void registraRoteador(IRoteadorDeMensagens *roteador) { m_roteador = roteador; }
    IRoteadorDeMensagens *obtemRoteador() const { return m_roteador; }

    void registraConfiguracao(IConfiguracao *configuracao) { m_configuracao = configuracao; }
    IConfiguracao *obtemConfiguracao() const { return m_configuracao; }

private:
    ILogDebug *m_log = nullptr;
    IRoteadorDeMensagens *m_roteador = nullptr;
    IConfiguracao *m_configuracao = nullptr;
};

extern RegistroDeComponentes *registroDeComponentes;

#endif
