#ifndef MEMORIADOSERVICO_H
#define MEMORIADOSERVICO_H

// Blocos grandes (pedidos de vários MiB) voltam ao sistema assim que liberados, em vez de ficarem
// retidos no processo depois de uma rajada. Chamar no começo, antes das threads.
void devolveBlocosGrandesAoSistema();

#endif
