#ifndef EQUIPAMENTO_H
#define EQUIPAMENTO_H

#include "ArquivoDeEstado.h"
#include "EstadoDoEquipamento.h"
#include "ParametrosDoEquipamento.h"

#include <QByteArray>
#include <QString>

class ChamadaRecebida;
struct IdentificacaoDoCFe;

// O equipamento fiscal emulado: recebe cada chamada da biblioteca (nome da função e corpo com os
// argumentos) e devolve o texto da resposta, como um SAT ou um MF-e responderia.
class Equipamento
{
public:
    explicit Equipamento(ParametrosDoEquipamento parametros);

    // Lê o arquivo de estado, se houver; falso com o motivo quando ele existe e não serve.
    bool inicia(QString *erro);
    // A resposta em UTF-8. Nunca vazia: o que não se entende recebe o "Erro desconhecido".
    QByteArray responde(const QByteArray &funcao, const QByteArray &corpo);

    const EstadoDoEquipamento &estado() const { return m_estado; }
    // Motivo da última falha ao gravar o estado; vazio depois de uma gravação bem-sucedida.
    QString erroDeGravacao() const { return m_erroDeGravacao; }

private:
    using Tratador = QString (Equipamento::*)(const ChamadaRecebida &);
    struct Comando
    {
        const char *nome;
        int familia;
        int argumentos;     // depois da sessão
        bool comCCCC;
        bool soMfe;
        Tratador trata;
    };

    const Comando *comando(const QByteArray &funcao) const;
    QString atende(const Comando *comando, const QByteArray &corpo, int *sessao);

    QString ativa(const ChamadaRecebida &chamada);
    QString ativaContribuinte(const ChamadaRecebida &chamada, int subcomando, int cUF);
    QString renovaCertificado(const ChamadaRecebida &chamada);
    QString comunicaCertificado(const ChamadaRecebida &chamada);
    QString associaAssinatura(const ChamadaRecebida &chamada);
    QString enviaDadosVenda(const ChamadaRecebida &chamada);
    QString emiteVenda(const ChamadaRecebida &chamada);
    QString cancelaUltimaVenda(const ChamadaRecebida &chamada);
    QString emiteCancelamento(const ChamadaRecebida &chamada);
    QString consultaSat(const ChamadaRecebida &chamada);
    QString testaFimAFim(const ChamadaRecebida &chamada);
    QString consultaStatus(const ChamadaRecebida &chamada);
    QString consultaStatusMfe(const ChamadaRecebida &chamada);
    QString consultaNumeroSessao(const ChamadaRecebida &chamada);
    QString configuraRede(const ChamadaRecebida &chamada);
    QString configuraRedeMfe(const ChamadaRecebida &chamada);
    QString atualizaSoftware(const ChamadaRecebida &chamada);
    QString extraiLogs(const ChamadaRecebida &chamada);
    QString bloqueia(const ChamadaRecebida &chamada);
    QString desbloqueia(const ChamadaRecebida &chamada);
    QString trocaCodigo(const ChamadaRecebida &chamada);
    QString reinicia(const ChamadaRecebida &chamada);

    QDateTime agora() const;
    bool codigoConfere(const QString &codigo) const;
    bool vinculacaoConfere(const QString &cnpjSoftwareHouse, const QString &assinaturaAC) const;
    IdentificacaoDoCFe proximoCFe();
    void registraEmissao(const IdentificacaoDoCFe &id);
    // Sem mensagem, a de sempre: "Erro de validação do conteúdo".
    QString rejeita(const ChamadaRecebida &chamada, int numero, const QString &cccc, const QString &motivo,
                    const QString &mensagem = QString());
    void registraNoLog(const QString &origem, const QString &tipo, const QString &texto);
    QString origemDoAplicativo() const;
    QString destinoDoAplicativo() const;
    void guardaSessao(int sessao, const QString &resposta);
    void grava();

    ParametrosDoEquipamento m_parametros;
    ArquivoDeEstado m_arquivo;
    EstadoDoEquipamento m_estado;
    QString m_erroDeGravacao;
};

#endif
