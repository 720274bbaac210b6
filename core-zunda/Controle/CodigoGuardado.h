#ifndef CODIGOGUARDADO_H
#define CODIGOGUARDADO_H

#include <QString>

class IConfiguracao;

// O código de ativação guardado no ini do programa ([CADASTRO] "CodigoAtivacao" e
// "ConfirmeCodigoAtivacao"), cifrado, com a chave da cifra ao lado na mesma seção. Um valor em
// claro deixado por uma versão anterior é lido uma vez e regravado cifrado.
// As páginas da janela leem o par guardado nas configurações do usuário ([ATIVACAO]
// "COD_ATIVACAO_ENCRYPT", "codigo|confirmação"): gravar aqui grava nos dois, para a janela e a
// linha de comando nunca oferecerem um código que o equipamento já trocou.
class CodigoGuardado
{
public:
    // O código em claro ("" quando não há).
    static QString le(IConfiguracao *ini);
    static QString leConfirmacao(IConfiguracao *ini);
    static void grava(IConfiguracao *ini, const QString &codigo, const QString &confirmacao);
    // Há código em algum dos dois lugares: quem o guardou quer o novo depois de uma troca.
    static bool haCodigoGuardado(IConfiguracao *ini);

    // Só o par das configurações do usuário ("codigo|confirmação").
    static void gravaParDoUsuario(const QString &par);
    static QString leParDoUsuario();
};

#endif
