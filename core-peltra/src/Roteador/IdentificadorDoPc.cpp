#include "IdentificadorDoPc.h"

#include "CifraDeValores.h"
#include "DadosDoSistema.h"
#include "Loga.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSettings>

#include <memory>

namespace {

const QString chaveCifrado = QStringLiteral("idcc_encrypt");
const QString chaveDaCifra = QStringLiteral("key_crypt");

std::unique_ptr<QSettings> abreGrupoIdcc()
{
    auto configuracoes = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                     QStringLiteral("KOVEX"), QStringLiteral("Driver SAT"));
    configuracoes->beginGroup(QStringLiteral("IDCC"));
    return configuracoes;
}

// A chave guardada é um inteiro com sinal; a cifra a recebe estendida para 64 bits.
CifraDeValores cifraCom(int chave)
{
    CifraDeValores cifra(static_cast<std::uint64_t>(static_cast<qint64>(chave)));
    cifra.defineModoIntegridade(CifraDeValores::IntegridadeHash);
    return cifra;
}

QString leIdentificador()
{
    const auto configuracoes = abreGrupoIdcc();
    if (!configuracoes->contains(chaveCifrado) || !configuracoes->contains(chaveDaCifra))
        return QString();
    return cifraCom(configuracoes->value(chaveDaCifra).toInt())
        .decifraParaTexto(configuracoes->value(chaveCifrado).toString());
}

// Data e hora com milissegundos, mais três dígitos ao acaso para separar PCs criados no mesmo instante.
QString novoIdentificador(QRandomGenerator &gerador)
{
    const int sufixo = int(gerador.bounded(999u)) + 1;
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))
        + QStringLiteral("%1").arg(sufixo, 3, 10, QLatin1Char('0'));
}

// Falso quando o arquivo não pôde ser escrito (diretório sem escrita, disco cheio).
bool guardaIdentificador(const QString &identificador, int chave)
{
    const auto configuracoes = abreGrupoIdcc();
    configuracoes->setValue(chaveCifrado, cifraCom(chave).cifraParaTexto(identificador));
    configuracoes->setValue(chaveDaCifra, chave);
    configuracoes->sync();
    if (configuracoes->status() == QSettings::NoError)
        return true;
    loga(3, QStringLiteral("IdentificadorDoPc"),
         QStringLiteral("Identificador do PC não pôde ser guardado em %1; vale só até o serviço parar")
             .arg(configuracoes->fileName()));
    return false;
}

} // namespace

void preparaIdentificadorDoPc()
{
    DadosDoSistema &dados = DadosDoSistema::instancia();
    const QString guardado = leIdentificador();
    if (!guardado.isEmpty()) {
        dados.atualizaDado(DadosDoSistema::IdentificadorDoPc, guardado);
        return;
    }
    // Feito antes neste processo mas sem onde guardar: continua o mesmo até o fim.
    static QString naoGuardado;
    if (!naoGuardado.isEmpty())
        return;
    QRandomGenerator *gerador = QRandomGenerator::global();
    const QString identificador = novoIdentificador(*gerador);
    // Guardado, a segunda partida o lê de volta; sem onde guardar, vale já, para nenhum pedido
    // sair com "IDCC" vazio.
    if (!guardaIdentificador(identificador, int(gerador->generate() & 0x7FFFFFFF))) {
        naoGuardado = identificador;
        dados.atualizaDado(DadosDoSistema::IdentificadorDoPc, identificador);
    }
}
