#include "ModuloGrafico.h"

#include <QFileInfo>

#include <vector>

#include <windows.h>

// Chamado antes de existir a aplicação: o caminho do executável vem do próprio sistema. Um
// caminho que não coube é cortado sem aviso de erro: tenta de novo com o dobro do espaço.
QString ModuloGrafico::diretorioDoPrograma()
{
    std::vector<wchar_t> caminho(MAX_PATH);
    for (;;) {
        const DWORD tamanho = GetModuleFileNameW(nullptr, caminho.data(), DWORD(caminho.size()));
        if (tamanho == 0)
            return QString();
        if (tamanho < caminho.size())
            return QFileInfo(QString::fromWCharArray(caminho.data(), int(tamanho))).absolutePath();
        caminho.resize(caminho.size() * 2);
    }
}
