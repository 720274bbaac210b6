/*
 * Checks the functions that store the screen state in the application's QSettings file. The tests
 * cover the defaults with nothing stored and a round trip of the network page. They also check
 * that each write of a secret changes both its cipher and its key, that each group keeps its own
 * key, and which flag values count as active. The last tests read the raw file to check that no
 * secret is in plain text and that only the owner has access. guardado() reads raw keys so a test
 * sees values exactly as written.
 */
#include "TesteEstadoDaTela.h"

#include "EstadoDaTela.h"
#include "JanelaEmTeste.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

// A new QSettings on each call reads the raw value under the key and skips the le* decoding.
QVariant guardado(const QString &chave)
{
    return QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).value(chave);
}

// Each field gets a distinct value, so a swapped or dropped field fails a comparison, and each
// secret is a unique string that segredosNuncaFicamEmClaro searches for in the file.
EstadoTelaRede estadoDeExemplo()
{
    EstadoTelaRede estado;
    estado.interfaceCabo = QStringLiteral("S");
    estado.interfaceWifi = QStringLiteral("N");
    estado.interfaceModem1 = QStringLiteral("S");
    estado.cabo = {2, 1, "10.0.0.2", "255.255.255.0", "8.8.8.8", "8.8.4.4", "10.0.0.1", 1,
                   "10.0.0.9", "usuario-proxy", "3128", "senha-do-proxy-cabo"};
    estado.wifi = {1, 0, "10.1.0.2", "255.255.0.0", "1.1.1.1", "1.0.0.1", "10.1.0.1", 2,
                   "10.1.0.9", "usuario-wifi", "8080", "senha-do-proxy-wifi"};
    estado.ssid = QStringLiteral("minha-rede");
    estado.tipoSeguranca = 3;
    estado.codigoAcesso = QStringLiteral("codigo-do-roteador");
    estado.modem1 = {0, "*99#", "apn.exemplo", "usuario-modem", "senha-do-modem"};
    return estado;
}

} // namespace

void TesteEstadoDaTela::init()
{
    limpaEstadoDaTela();
}

void TesteEstadoDaTela::padroesSemNadaGuardado()
{
    QCOMPARE(leCodigoAtivacao(), QString());
    QCOMPARE(leAssinaturaAC(), QString());
    QCOMPARE(leModuloAtivo(), false);
    QCOMPARE(leCnpjEstabelecimento(), QString());
    // The argument is the fallback when nothing is stored: 19 in, 19 out.
    QCOMPARE(leEstadoFederacao(19), 19);

    const EstadoTelaRede rede = leEstadoRede();
    for (const QString &marca : {rede.interfaceCabo, rede.interfaceWifi, rede.interfaceModem1, rede.interfaceModem2})
        QCOMPARE(marca, QStringLiteral("N"));
    for (const QString &endereco : {rede.cabo.ip, rede.cabo.mascara, rede.cabo.gateway, rede.cabo.dns1, rede.cabo.dns2,
                                    rede.cabo.proxyIp, rede.wifi.ip, rede.wifi.proxyIp})
        QCOMPARE(endereco, QStringLiteral("0.0.0.0"));
    QCOMPARE(rede.cabo.proxySenha, QString());
    QCOMPARE(rede.ssid, QStringLiteral("00"));
    QCOMPARE(rede.codigoAcesso, QStringLiteral("0"));
    QCOMPARE(rede.modem1.telefone, QStringLiteral("0"));
    QCOMPARE(rede.modem1.senha, QStringLiteral("0"));
    QCOMPARE(rede.modem1.apn, QStringLiteral("0"));
}

void TesteEstadoDaTela::mesmoCodigoCifraDiferenteACadaGravacao()
{
    // Writing the same text twice must change both the stored cipher and its key, yet both reads
    // decode to the same text.
    gravaCodigoAtivacao(QStringLiteral("codigo1|codigo1"));
    const QVariant primeiraCifra = guardado(QStringLiteral("ATIVACAO/COD_ATIVACAO_ENCRYPT"));
    const QVariant primeiraChave = guardado(QStringLiteral("ATIVACAO/KEY_CRYPT"));
    QCOMPARE(leCodigoAtivacao(), QStringLiteral("codigo1|codigo1"));

    gravaCodigoAtivacao(QStringLiteral("codigo1|codigo1"));
    QVERIFY(guardado(QStringLiteral("ATIVACAO/COD_ATIVACAO_ENCRYPT")) != primeiraCifra);
    QVERIFY(guardado(QStringLiteral("ATIVACAO/KEY_CRYPT")) != primeiraChave);
    QCOMPARE(leCodigoAtivacao(), QStringLiteral("codigo1|codigo1"));
}

void TesteEstadoDaTela::cadaGrupoTemASuaChave()
{
    gravaAssinaturaAC(QStringLiteral("assinatura"));
    // The binding group's key must survive a write to the activation group, or the stored
    // signature could no longer be decoded.
    const QVariant chaveDaVinculacao = guardado(QStringLiteral("VINCULACAO/KEY_CRYPT"));
    gravaCodigoAtivacao(QStringLiteral("codigo1|codigo1"));
    QCOMPARE(guardado(QStringLiteral("VINCULACAO/KEY_CRYPT")), chaveDaVinculacao);
    QCOMPARE(leAssinaturaAC(), QStringLiteral("assinatura"));
    QCOMPARE(leCodigoAtivacao(), QStringLiteral("codigo1|codigo1"));
}

void TesteEstadoDaTela::soSMaiusculoEhAtivo_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("ativo");
    // Only an exact uppercase "S" counts as active; "s", "N" and "Sim" all read as inactive.
    QTest::newRow("S") << "S" << true;
    QTest::newRow("s") << "s" << false;
    QTest::newRow("N") << "N" << false;
    QTest::newRow("Sim") << "Sim" << false;
}

void TesteEstadoDaTela::soSMaiusculoEhAtivo()
{
    QFETCH(QString, valor);
    QFETCH(bool, ativo);
    // Writes the raw string directly, bypassing gravaModuloAtivo, so any value can be tried.
    QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).setValue(QStringLiteral("ATIVACAO/STATUS_MODULO_ATIVO"), valor);
    QCOMPARE(leModuloAtivo(), ativo);
}

void TesteEstadoDaTela::paginaDeRedeVoltaComoFoiGravada()
{
    const EstadoTelaRede gravado = estadoDeExemplo();
    gravaEstadoRede(gravado);
    const EstadoTelaRede lido = leEstadoRede();
    QCOMPARE(lido.interfaceCabo, gravado.interfaceCabo);
    QCOMPARE(lido.interfaceModem1, gravado.interfaceModem1);
    QCOMPARE(lido.interfaceModem2, QString()); // o segundo chip grava o vazio inicial do registro
    QCOMPARE(lido.cabo.prioridade, 2);
    QCOMPARE(lido.cabo.gateway, gravado.cabo.gateway);
    QCOMPARE(lido.cabo.proxySenha, gravado.cabo.proxySenha);
    QCOMPARE(lido.wifi.tipoProxy, 2);
    QCOMPARE(lido.wifi.proxySenha, gravado.wifi.proxySenha);
    QCOMPARE(lido.ssid, gravado.ssid);
    QCOMPARE(lido.tipoSeguranca, 3);
    QCOMPARE(lido.codigoAcesso, gravado.codigoAcesso);
    QCOMPARE(lido.modem1.apn, gravado.modem1.apn);
    QCOMPARE(lido.modem1.senha, gravado.modem1.senha);
    // Reads the raw integer under the key name that gravaEstadoRede writes for the cable priority.
    QCOMPARE(guardado(QStringLiteral("REDE/INTERFACE_CABO/PRIORIRIDADE")).toInt(), 2);
}

void TesteEstadoDaTela::segredosNuncaFicamEmClaro()
{
    gravaCodigoAtivacao(QStringLiteral("codigo-secreto|codigo-secreto"));
    gravaAssinaturaAC(QStringLiteral("assinatura-secreta"));
    gravaEstadoRede(estadoDeExemplo());

    // Reads the whole settings file as bytes: the plain SSID must be present, and none of the
    // secret strings may be.
    QFile arquivo(QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).fileName());
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    QVERIFY(conteudo.contains("minha-rede")); // o que não é segredo fica legível
    for (const char *segredo : {"codigo-secreto", "assinatura-secreta", "senha-do-proxy-cabo", "senha-do-proxy-wifi",
                                "codigo-do-roteador", "senha-do-modem"})
        QVERIFY2(!conteudo.contains(segredo), segredo);
}

// O arquivo nasce só do dono; um que já existia legível por todos é fechado no próximo uso.
void TesteEstadoDaTela::arquivoSoDoDono()
{
    const auto soDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString caminho = QSettings(QStringLiteral("KOVEX"), QStringLiteral("ZUNDA")).fileName();
    // The User bits are masked out because QFile::permissions also reports the current user's
    // rights, which for the owner repeat the Owner bits.
    const auto permissoes = [&caminho] { return QFile::permissions(caminho) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser); };
    gravaCodigoAtivacao(QStringLiteral("codigo-secreto|codigo-secreto"));
    QCOMPARE(permissoes(), soDoDono);

    // Opens the file to group and others, then checks that a plain read and then a write both
    // bring it back to owner-only.
    QVERIFY(QFile::setPermissions(caminho, soDoDono | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    leModuloAtivo();
    QCOMPARE(permissoes(), soDoDono);
    gravaEstadoRede(estadoDeExemplo());
    QCOMPARE(permissoes(), soDoDono);
}
