#include "EstadoDoServico.h"

// O gerenciador de serviços do Windows não é consultado daqui: vale a conexão à porta do serviço.
EstadoDoServico EstadoDoServico::consulta()
{
    return EstadoDoServico();
}
