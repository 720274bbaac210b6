#include "ContextoSefaz.h"

#include "DiretorioDeTrabalho.h"
#include "SorteioDeSessoes.h"

#include <QDir>
#include <QMutex>

#include <memory>

ContextoSefaz &ContextoSefaz::instancia()
{
    // Sem destruição no fim do processo: a thread dos controladores pode ainda estar usando o driver.
    static ContextoSefaz *unico = new ContextoSefaz;
    return *unico;
}

void ContextoSefaz::usaSorteioDoUsuario()
{
    auto sorteio = std::make_shared<SorteioDeSessoes>(
        QDir(DiretorioDeTrabalho::deEstado()).filePath(QStringLiteral("sessoes-usadas")));
    auto trava = std::make_shared<QMutex>();
    usaFonteDeSessoes([sorteio, trava] {
        QMutexLocker travado(trava.get());
        return sorteio->proxima();
    });
}
