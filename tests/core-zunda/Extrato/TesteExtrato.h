/*
 * Declares the Qt Test slots for the extrato tests, with each `_data` slot feeding rows to the
 * slot of the same name. `extratoPeloCli` takes an argument list and returns a `QProcess` pointer.
 * `m_dir` lives as long as the test object, so files placed in it stay available to every slot.
 */
#ifndef TESTEEXTRATO_H
#define TESTEEXTRATO_H

#include <QObject>
#include <QTemporaryDir>

class QProcess;

class TesteExtrato : public QObject
{
    Q_OBJECT

private slots:
    void codigosNoPdf_data();
    void codigosNoPdf();
    void itensSomamOTotal();
    void escPos_data();
    void escPos();
    void cfeRecusado_data();
    void cfeRecusado();
    void cfeEmBase64();
    void vendaGrandeEEstranha();
    void assinaturaLonga();
    void valores_data();
    void valores();
    void programaGrava();
    void programa_data();
    void programa();
    void pdfDoRolo_data();
    void pdfDoRolo();
    void programaCancelamento_data();
    void programaCancelamento();
    void entradaHostil_data();
    void entradaHostil();

private:
    QProcess *extratoPeloCli(const QStringList &argumentos);

    QTemporaryDir m_dir;
};

#endif
