#ifndef PERFILDEEXECUCAO_H
#define PERFILDEEXECUCAO_H

#include <QString>
#include <functional>

// O que distingue o runtime de cada programa: cada ponto de entrada escolhe o seu.
struct PerfilDeExecucao
{
    QString padraoArquivoLog;                 // preenchido com ano, mês e dia
    int menorNivelGravado = 0;                // chamadas abaixo deste nível não geram linha
    QString nomeArquivoIni;
    std::function<QString()> diretorio;       // onde ficam o log e o ini

    static PerfilDeExecucao zunda(const QString &diretorioAplicacao);
    static PerfilDeExecucao zuraduvuduz(std::function<QString()> diretorioAplicacao);
};

#endif
