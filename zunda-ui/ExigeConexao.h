#ifndef EXIGECONEXAO_H
#define EXIGECONEXAO_H

#include <QString>

// Uma ligação de sinal que o construtor precisa e não conseguiu fazer encerra o processo:
// linha de nível 5 com a classe como contexto e a mensagem fatal "[classe] mensagem".
void exigeConexao(bool conectou, const QString &classe, const QString &mensagem);

#endif
