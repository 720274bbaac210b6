#ifndef MEDIDASDOPROCESSO_H
#define MEDIDASDOPROCESSO_H

#include <QtGlobal>

// O que o sistema mostra de um processo em /proc: descritores abertos e memória residente.
namespace MedidasDoProcesso {

// -1 quando o processo não existe (ou não deixa ler).
int descritoresAbertos(qint64 pid);
qint64 memoriaResidenteKiB(qint64 pid);
// O maior valor que a memória residente já teve.
qint64 maiorMemoriaResidenteKiB(qint64 pid);

} // namespace MedidasDoProcesso

#endif
