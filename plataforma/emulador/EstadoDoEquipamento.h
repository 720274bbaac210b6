#ifndef ESTADODOEQUIPAMENTO_H
#define ESTADODOEQUIPAMENTO_H

#include "CodigoDeAtivacao.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// A venda mais recente: só ela pode ser cancelada, e só dentro do prazo.
struct VendaEmitida
{
    QString chave;                  // 44 algarismos, sem o prefixo "CFe"
    QDateTime emitidaEm;
    QString cnpjEmitente;
    QString ieEmitente;
    QString documentoDoConsumidor;  // CPF ou CNPJ; vazio quando a venda não teve consumidor
    qint64 totalEmCentavos = 0;
    bool cancelada = false;
    QString versaoDosDados;         // leiaute da venda ("0.07", "0.08"); vazio num estado antigo
};

struct SessaoRespondida
{
    int numero = 0;
    QString resposta;
};

// Tudo o que o equipamento lembra entre uma chamada e outra (e entre execuções).
struct EstadoDoEquipamento
{
    enum class Ativacao { NaoAtivado, AguardandoCertificado, Ativado };

    bool mfe = false;
    QString numeroDeSerie;
    Ativacao ativacao = Ativacao::NaoAtivado;
    CodigoDeAtivacao codigo;
    QString cnpjContribuinte;
    int cUF = 0;
    QDate emissaoDoCertificado;
    QDate vencimentoDoCertificado;
    QString cnpjSoftwareHouse;
    QString assinaturaAC;           // vazia enquanto nenhum aplicativo foi vinculado
    int estadoDeOperacao = 0;       // 0 desbloqueado, 2 bloqueado pelo contribuinte
    int numeroDoUltimoCFe = 0;
    QString ultimoCFe;
    QDateTime ultimaTransmissao;
    QDateTime ultimaComunicacao;
    bool temVenda = false;
    VendaEmitida ultimaVenda;
    QStringList redes;              // documentos de configuração, na ordem de prioridade
    QList<SessaoRespondida> sessoes;
    QStringList log;

    bool ativado() const { return ativacao == Ativacao::Ativado; }
    bool vinculado() const { return !assinaturaAC.isEmpty(); }

    QJsonObject paraJson() const;
    // Falso com o motivo quando falta um campo ou algum tem tipo ou valor impossível.
    static bool deJson(const QJsonObject &json, EstadoDoEquipamento *estado, QString *erro);
};

#endif
