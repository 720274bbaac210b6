/*
 * Declares the Qt Test slots for base64 encoding and lenient decoding.
 */
#ifndef TESTECODIFICACAO_H
#define TESTECODIFICACAO_H

#include <QObject>

class TesteCodificacao : public QObject
{
    Q_OBJECT
private slots:
    void codifica_data();
    void codifica();
    void decodifica_data();
    void decodifica();
};

#endif
