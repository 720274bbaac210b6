#ifndef IDENTIFICADORDOPC_H
#define IDENTIFICADORDOPC_H

// Põe no item do identificador do PC o identificador guardado nas configurações do usuário.
// Sem identificador guardado (ou ilegível), cria um e o guarda cifrado, sem pô-lo no item:
// a partida chama este passo duas vezes, e a segunda chamada lê o que a primeira gravou.
void preparaIdentificadorDoPc();

#endif
