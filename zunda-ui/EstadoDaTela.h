#ifndef ESTADODATELA_H
#define ESTADODATELA_H

#include "EstadoTelaRede.h"

#include <QString>

// O que o usuário digitou por último nas páginas, nas configurações do usuário ("KOVEX"/"ZUNDA").
// Cada chamada abre e fecha o armazenamento; nada fica em memória. Segredos vão cifrados, com a
// chave da cifra ao lado, no mesmo grupo.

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
