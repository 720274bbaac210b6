#ifndef SEGREDONAMEMORIA_H
#define SEGREDONAMEMORIA_H

// Um processo que tem um código de ativação na memória não deixa despejo de memória (core) para
// trás: o arquivo do despejo levaria o código em claro a quem pudesse lê-lo.
class SegredoNaMemoria
{
public:
    // Vale para o resto da vida do processo; chamar de novo não faz nada.
    static void protege();
};

#endif
