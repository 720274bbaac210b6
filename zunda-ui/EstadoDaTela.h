#ifndef ESTADODATELA_H
#define ESTADODATELA_H

#include "EstadoTelaRede.h"

#include <QString>

// O que o usuário digitou por último nas páginas, nas configurações do usuário ("KOVEX"/"ZUNDA").
// Cada chamada abre e fecha o armazenamento; nada fica em memória. Segredos vão cifrados, com a
// chave da cifra ao lado, no mesmo grupo.

// Valores de fábrica da rede, lidos enquanto nada foi guardado. Não são dados de verdade: a página
// de rede os recusa numa interface ativa.
namespace valorDeFabrica {
inline const QString endereco = QStringLiteral("0.0.0.0");
inline const QString ssid = QStringLiteral("00");
inline const QString codigoDeAcesso = QStringLiteral("0");
inline const QString dadoDoModem = QStringLiteral("0");
} // namespace valorDeFabrica

void gravaModuloAtivo(bool ativo);
// Sem resposta guardada, vale ter um par de códigos guardado.
bool leModuloAtivo();

void gravaCodigoAtivacao(const QString &codigos);
QString leCodigoAtivacao();
// O par "código|confirmação" guardado; só vale quando sobram exatamente duas partes não vazias.
bool leParDeCodigos(QString *codigo, QString *confirmacao);

void gravaCnpjEstabelecimento(const QString &cnpj);
QString leCnpjEstabelecimento();

void gravaEstadoFederacao(int indice);
// O padrão vale enquanto nada foi guardado.
int leEstadoFederacao(int padrao);

void gravaCertificadoDigital(int indice);
int leCertificadoDigital();

void gravaCnpjSoftwareHouse(const QString &cnpj);
QString leCnpjSoftwareHouse();

void gravaAssinaturaAC(const QString &assinatura);
QString leAssinaturaAC();

void gravaEstadoRede(const EstadoTelaRede &estado);
EstadoTelaRede leEstadoRede();

#endif
