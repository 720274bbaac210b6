/*
 * Declares the QtTest class for the driver library. initTestCase loads the library and starts the
 * bridge, init resets both before each test slot, and cleanupTestCase checks the lock file and
 * stops the bridge.
 */
#ifndef TESTEBIBLIOTECADODRIVER_H
#define TESTEBIBLIOTECADODRIVER_H

#include <QLibrary>
#include <QObject>

#include <memory>

class PonteFalsa;

// A biblioteca carregada como um programa a carrega, falando com a ponte dos testes.
class TesteBibliotecaDoDriver : public QObject
{
    Q_OBJECT
public:
    TesteBibliotecaDoDriver();
    ~TesteBibliotecaDoDriver() override;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void cadaExportacaoEnviaSeuPedido_data();
    void cadaExportacaoEnviaSeuPedido();
    void mesmaBibliotecaComoMfe();
    void ponteNomeadaPeloHost();
    void textosChegamIntactos_data();
    void textosChegamIntactos();
    void semPonteRespondeVazioNaHora_data();
    void semPonteRespondeVazioNaHora();
    void ponteMudaEsgotaOTempoLimite();
    void threadsEsperamAVez();
    void processosEsperamAVez();

private:
    // Calls ConsultarSAT with the given session; returns nullptr if the export is missing.
    const char *consulta(int sessao);
    void apontaParaAPonte();

    QLibrary m_biblioteca;
    // Created in initTestCase and reset in cleanupTestCase; every test slot uses it.
    std::unique_ptr<PonteFalsa> m_ponte;
};

#endif
