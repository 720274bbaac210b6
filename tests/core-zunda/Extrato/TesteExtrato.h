#ifndef TESTEEXTRATO_H
#define TESTEEXTRATO_H

#include <QObject>
#include <QTemporaryDir>

class TesteExtrato : public QObject
{
    Q_OBJECT

private slots:
    void codigosNoPdf_data();
    void codigosNoPdf();
    void escPos_data();
    void escPos();
    void cfeRecusado_data();
    void cfeRecusado();
    void cfeEmBase64();
    void vendaGrandeEEstranha();
    void assinaturaLonga();
    void valores_data();
    void valores();
    void programa_data();
    void programa();

private:
    QTemporaryDir m_dir;
};

#endif
