/*
 * Qt Test class for IView; slots run in declaration order, so primeiraTelaRegistraOsTipos creates
 * m_view before later tests use it, and cleanupTestCase frees both pointers.
 */
#ifndef TESTEIVIEW_H
#define TESTEIVIEW_H

#include <QObject>

class ControleAtivacao;
class ViewDeTeste;

class TesteIView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void primeiraTelaRegistraOsTipos();
    void iniciaConsultaBloqueiaAJanelaEPede();
    void exibeAndamento_data();
    void exibeAndamento();
    void encerraConsulta_data();
    void encerraConsulta();
    void textosDosPassos();

private:
    ControleAtivacao *m_controle = nullptr;
    ViewDeTeste *m_view = nullptr;
};

#endif
