#ifndef INICIALIZADOR_H
#define INICIALIZADOR_H

#include "PerfilDeExecucao.h"

class Configuracao;
class LogDebug;
struct RegistroDeComponentes;

// Cria, no primeiro acesso, o registro de componentes com o logger e o ini do processo.
// O ponto de entrada define o perfil do programa antes desse primeiro acesso.
class Inicializador
{
public:
    static void definePerfil(const PerfilDeExecucao &perfil);
    static Inicializador &instancia();

    RegistroDeComponentes *registro() const { return m_registro; }
    LogDebug *log() const { return m_log; }
    Configuracao *configuracao() const { return m_configuracao; }

    Inicializador(const Inicializador &) = delete;
    Inicializador &operator=(const Inicializador &) = delete;

private:
    explicit Inicializador(const PerfilDeExecucao &perfil);

    RegistroDeComponentes *m_registro;
    LogDebug *m_log;
    Configuracao *m_configuracao;
};

#endif
