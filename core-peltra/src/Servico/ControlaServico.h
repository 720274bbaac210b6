#ifndef CONTROLASERVICO_H
#define CONTROLASERVICO_H

#include <memory>

// Liga o processo ao gerenciador de serviços da plataforma: estados de partida,
// execução e parada, e o pedido de parada que encerra o laço de eventos.
class ControlaServico
{
public:
    static ControlaServico &instancia();
    // O nome que o log dá à plataforma ("Rodando em ...").
    static const char *nomeDaPlataforma();

    // Entrega o processo ao gerenciador numa thread própria.
    void registraServico(int argc, char **argv);
    // Volta quando o serviço está rodando, ou false se o gerenciador nunca o iniciar.
    bool aguardaInicio();
    // Espera o gerenciador registrar a parada; chamado depois que o laço de eventos termina.
    void aguardaFim();

    ~ControlaServico();

private:
    ControlaServico();
    struct Privado;
    std::unique_ptr<Privado> d;
};

#endif
