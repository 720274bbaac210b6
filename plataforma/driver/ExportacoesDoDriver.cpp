#include "ExportacoesDoDriver.h"

#include "ClienteDaPonte.h"

namespace {

// A resposta devolvida a cada thread fica aqui até a próxima chamada dela.
thread_local QByteArray respostaDaThread;

QByteArray argumento(const char *texto)
{
    return texto ? QByteArray(texto) : QByteArray();
}

QByteArray argumento(int numero)
{
    return QByteArray::number(numero);
}

// Nome da exportação como código; a sessão e os demais argumentos, na ordem, no corpo.
// Nenhuma exceção atravessa a fronteira C: falha vira resposta vazia, como a falta de resposta.
struct PedidoAPonte
{
    const char *exportacao;

    template <typename... Argumentos>
    const char *operator()(Argumentos... argumentos) const
    {
        try {
            respostaDaThread = ClienteDaPonte::chama(exportacao, {argumento(argumentos)...});
        } catch (...) {
            respostaDaThread = QByteArray();
        }
        return respostaDaThread.constData();
    }
};

} // namespace

extern "C" {

#define DLLSAT_DEFINE(nome, parametros, argumentos)                                                                \
    const char *SAT_CHAMADA nome parametros                                                                       \
    {                                                                                                             \
        return PedidoAPonte{#nome} argumentos;                                                                    \
    }
ZUNDA_CHAMADAS_DO_DRIVER(DLLSAT_DEFINE)
#undef DLLSAT_DEFINE

} // extern "C"
