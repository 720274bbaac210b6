/*
 * Loads the emulator's settings and copies them into ParametrosDoEquipamento only after every
 * value has passed its check. The settings come from an INI file or, when no path is given, from
 * the user's native settings store. Each key falls back to the value already in the parameters, so
 * a missing key keeps the default. The first bad value stops reading with a message naming the key
 * and the settings location, and the parameters are left untouched.
 */
#include "ConfiguracaoDoEmulador.h"

#include "CodigoDeAtivacao.h"
#include "Modulo11.h"
#include "ParametrosDoEquipamento.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

// Returns an owning pointer so the caller can hold either kind of QSettings the same way. An empty
// path picks the per-user store instead of an INI file.
std::unique_ptr<QSettings> abre(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KOVEX"),
                                           QStringLiteral("emulador-sat"));
    return std::make_unique<QSettings>(arquivo, QSettings::IniFormat);
}

} // namespace

bool ConfiguracaoDoEmulador::le(const QString &arquivo, ParametrosDoEquipamento *parametros, QString *erro)
{
    // Only an explicit path is checked. Without this check, a missing file would fall back to
    // every default and pass as valid.
    if (!arquivo.isEmpty() && !QFileInfo(arquivo).isReadable()) {
        *erro = QStringLiteral("arquivo de configurações não encontrado ou ilegível: %1").arg(arquivo);
        return false;
    }
    const std::unique_ptr<QSettings> configuracoes = abre(arquivo);
    // Catches an INI file that exists but cannot be read or parsed.
    if (configuracoes->status() != QSettings::NoError) {
        *erro = QStringLiteral("arquivo de configurações com formato inválido: %1").arg(configuracoes->fileName());
        return false;
    }
    const QString emergencia = configuracoes->value(QStringLiteral("CodigoDeEmergencia")).toString();
    const QString serie = configuracoes->value(QStringLiteral("NumeroDeSerie"), parametros->numeroDeSerie).toString();
    // An empty emergency code is allowed and means none is configured. Any other text must pass
    // the activation-code format.
    if (!emergencia.isEmpty() && !CodigoDeAtivacao::formatoValido(emergencia)) {
        *erro = QStringLiteral("CodigoDeEmergencia inválido em %1 (de 8 a 32 letras ou algarismos)").arg(configuracoes->fileName());
        return false;
    }
    bool numero = false;
    // toInt reports failure through `numero`, so text such as "3s" is rejected rather than read as
    // zero. The same flag is reused for the next key.
    const int pausa = configuracoes->value(QStringLiteral("PausaMaximaNaMensagemMs"), parametros->pausaMaximaNaMensagemMs)
                          .toInt(&numero);
    if (!numero || pausa <= 0) {
        *erro = QStringLiteral("PausaMaximaNaMensagemMs inválida em %1 (milissegundos, maior que zero)")
                    .arg(configuracoes->fileName());
        return false;
    }
    const int retencao = configuracoes->value(QStringLiteral("RetencaoDaRespostaDeVendaMs"),
                                              parametros->retencaoDaRespostaDeVendaMs)
                             .toInt(&numero);
    if (!numero || retencao < 0) {
        *erro = QStringLiteral("RetencaoDaRespostaDeVendaMs inválida em %1 (milissegundos, zero ou mais)")
                    .arg(configuracoes->fileName());
        return false;
    }
    // Checked after reading so that the default passes the same test. For example, "90000001" (8
    // digits) fails.
    if (!Modulo11::soAlgarismos(serie, 9)) {
        *erro = QStringLiteral("NumeroDeSerie inválido em %1 (são 9 algarismos)").arg(configuracoes->fileName());
        return false;
    }
    // Works on a copy, so a bad field later in the table leaves parametros->emitente as it was.
    DadosDoEmitente emitente = parametros->emitente;
    const struct
    {
        const char *chave;
        // A pointer to member lets one loop read, trim and validate all seven emitter fields.
        QString DadosDoEmitente::*campo;
    } camposDoEmitente[] = {
        {"NomeDoEmitente", &DadosDoEmitente::nome},  {"NomeFantasia", &DadosDoEmitente::fantasia},
        {"Logradouro", &DadosDoEmitente::logradouro}, {"Numero", &DadosDoEmitente::numero},
        {"Bairro", &DadosDoEmitente::bairro},         {"Municipio", &DadosDoEmitente::municipio},
        {"CEP", &DadosDoEmitente::cep},
    };
    for (const auto &campo : camposDoEmitente) {
        // Trimmed before the length check, so a value of only spaces counts as empty.
        const QString valor = configuracoes->value(QLatin1String(campo.chave), emitente.*campo.campo).toString().trimmed();
        if (valor.isEmpty() || valor.size() > 60) {
            *erro = QStringLiteral("%1 inválido em %2 (de 1 a 60 caracteres)").arg(QLatin1String(campo.chave), configuracoes->fileName());
            return false;
        }
        emitente.*campo.campo = valor;
    }
    // The CEP first passes the 1-to-60 check above and then must be exactly 8 digits, so
    // "01310-100" is refused.
    if (!Modulo11::soAlgarismos(emitente.cep, 8)) {
        *erro = QStringLiteral("CEP inválido em %1 (são 8 algarismos)").arg(configuracoes->fileName());
        return false;
    }
    // Reached only when every value is valid, which keeps the update all-or-nothing.
    parametros->codigoDeEmergencia = emergencia;
    parametros->numeroDeSerie = serie;
    parametros->pausaMaximaNaMensagemMs = pausa;
    parametros->retencaoDaRespostaDeVendaMs = retencao;
    parametros->emitente = emitente;
    return true;
}
