#ifndef DADOSDOSISTEMA_H
#define DADOSDOSISTEMA_H

#include <QMutex>
#include <QVariant>

#include <array>

// Fatos do computador e do enlace com o equipamento, compartilhados entre as threads do serviço.
// Cada item tem a sua trava: uma operação nunca segura duas, então não há ordem de travas.
class DadosDoSistema
{
public:
    enum Item {
        StatusAcRecebido = 0,        // 1 depois de um "EnviarStatusAC" válido
        PrimeiroCampoStatusAc = 1,   // 1 a 4: os campos do último "EnviarStatusAC" válido
        VersaoDoDriver = 5,
        IdentificadorDoPc = 6,
        EnlaceDoEquipamento = 9,     // 1 com a serial conectada
        EquipamentoRespondeu = 10,
        DiretorioDaAplicacao = 11,
        PrimeiroCampoDoEquipamento = 12, // 12 a 20: campos de status do equipamento
        UltimoItem = 20
    };

    static DadosDoSistema &instancia();

    // Cópia do valor; texto vazio para item não cadastrado ou trava não obtida a tempo.
    QVariant obtemDado(int item);
    void atualizaDado(int item, const QVariant &valor);

    DadosDoSistema(const DadosDoSistema &) = delete;
    DadosDoSistema &operator=(const DadosDoSistema &) = delete;

private:
    DadosDoSistema();

    static bool cadastrado(int item);
    static void reportaFalha(const QString &mensagem);

    std::array<QMutex, UltimoItem + 1> m_travas;
    std::array<QVariant, UltimoItem + 1> m_valores;
};

#endif
