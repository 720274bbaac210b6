/*
 * Keeps the activation code and its confirmation encrypted in the program ini, with a random
 * 64-bit key beside them, and mirrors the pair into the user settings through
 * ArmazenamentoDoUsuario. Reads go through leValor, which decrypts both values and rewrites them
 * under a new key when either one was found in clear text. Every public entry except
 * haCodigoGuardado first calls SegredoNaMemoria::protege, and haCodigoGuardado reaches it through
 * le and leParDoUsuario.
 */
#include "CodigoGuardado.h"

#include "ArmazenamentoDoUsuario.h"
#include "CifraDeValores.h"
#include "IConfiguracao.h"
#include "SegredoNaMemoria.h"

#include <QRandomGenerator>

namespace {

const QString secao = QStringLiteral("CADASTRO");
const QString chaveDoCodigo = QStringLiteral("CodigoAtivacao");
const QString chaveDaConfirmacao = QStringLiteral("ConfirmeCodigoAtivacao");
const QString chaveDaCifra = QStringLiteral("ChaveCodigoAtivacao");
const QString grupoDoUsuario = QStringLiteral("ATIVACAO");
const QString chaveDoParDoUsuario = QStringLiteral("COD_ATIVACAO_ENCRYPT");

CifraDeValores cifraDaChave(std::uint64_t chave)
{
    CifraDeValores cifra(chave);
    cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
    return cifra;
}

void gravaCifrados(IConfiguracao *ini, const QString &codigo, const QString &confirmacao)
{
    // Uma chave nova a cada gravação, como nas configurações das telas.
    const std::uint64_t chave = QRandomGenerator::system()->generate64();
    // The key is stored below as decimal text, so toULongLong reads back the full 64 bits.
    CifraDeValores cifra = cifraDaChave(chave);
    // A chave e os dois textos cifrados só valem juntos: uma gravação só.
    ini->atualizaParametros(secao, {{chaveDaCifra, QString::number(chave)},
                                    {chaveDoCodigo, codigo.isEmpty() ? QString() : cifra.cifraParaTexto(codigo)},
                                    {chaveDaConfirmacao,
                                     confirmacao.isEmpty() ? QString() : cifra.cifraParaTexto(confirmacao)}});
}

// Decifra o par guardado. Sem chave, ou com um valor que não decifra com ela, o texto é tido
// como escrito em claro (versão anterior, ou editado à mão): vale como está e é regravado cifrado.
QString leValor(IConfiguracao *ini, const QString &chave)
{
    // Both stored values are read even when only one is asked for, so a rewrite keeps the pair
    // together.
    const QString codigo = ini->obtemParametroString(secao, chaveDoCodigo, QString());
    const QString confirmacao = ini->obtemParametroString(secao, chaveDaConfirmacao, QString());
    bool temChave = false;
    const std::uint64_t chaveDaCifraGuardada =
        ini->obtemParametroString(secao, chaveDaCifra, QString()).toULongLong(&temChave);
    CifraDeValores cifra = cifraDaChave(chaveDaCifraGuardada);

    bool emClaro = false;
    const auto decifra = [&](const QString &guardado) {
        if (guardado.isEmpty())
            return QString();
        if (temChave) {
            const QString claro = cifra.decifraParaTexto(guardado);
            // A value counts as decrypted only when the cipher reports no error; otherwise the
            // stored text is used as it is.
            if (cifra.ultimoErro() == CifraDeValores::ErroNenhum)
                return claro;
        }
        emClaro = true;
        return guardado;
    };
    const QString codigoClaro = decifra(codigo);
    const QString confirmacaoClara = decifra(confirmacao);
    // If either value was in clear text, both are rewritten under a fresh key. For example, an
    // encrypted code plus a hand-edited confirmation "abc" end up both encrypted again.
    if (emClaro)
        gravaCifrados(ini, codigoClaro, confirmacaoClara);
    return chave == chaveDoCodigo ? codigoClaro : confirmacaoClara;
}

} // namespace

QString CodigoGuardado::le(IConfiguracao *ini)
{
    SegredoNaMemoria::protege();
    return leValor(ini, chaveDoCodigo);
}

QString CodigoGuardado::leConfirmacao(IConfiguracao *ini)
{
    SegredoNaMemoria::protege();
    return leValor(ini, chaveDaConfirmacao);
}

void CodigoGuardado::grava(IConfiguracao *ini, const QString &codigo, const QString &confirmacao)
{
    SegredoNaMemoria::protege();
    gravaCifrados(ini, codigo, confirmacao);
    // The two values are joined with '|' for the user pair; haCodigoGuardado later reads the part
    // before the first '|' as the code.
    gravaParDoUsuario(codigo + QLatin1Char('|') + confirmacao);
}

bool CodigoGuardado::haCodigoGuardado(IConfiguracao *ini)
{
    // Either source is enough. le may also rewrite clear-text values as a side effect of this
    // check.
    return !le(ini).isEmpty() || !leParDoUsuario().section(QLatin1Char('|'), 0, 0).isEmpty();
}

void CodigoGuardado::gravaParDoUsuario(const QString &par)
{
    SegredoNaMemoria::protege();
    ArmazenamentoDoUsuario::gravaSegredo(grupoDoUsuario, chaveDoParDoUsuario, par);
}

QString CodigoGuardado::leParDoUsuario()
{
    SegredoNaMemoria::protege();
    return ArmazenamentoDoUsuario::leSegredo(grupoDoUsuario, chaveDoParDoUsuario);
}
