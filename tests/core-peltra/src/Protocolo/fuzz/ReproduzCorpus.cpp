// Sem o libFuzzer (compilação normal): passa cada arquivo do corpus pelo alvo de fuzzing, para
// que as entradas guardadas continuem sendo conferidas em toda execução dos testes.
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho);

int main()
{
    const QDir corpus(QStringLiteral(DIRETORIO_DO_CORPUS));
    const QStringList arquivos = corpus.entryList(QDir::Files, QDir::Name);
    for (const QString &nome : arquivos) {
        QFile arquivo(corpus.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = arquivo.readAll();
        QTextStream(stderr) << nome << Qt::endl;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
    QTextStream(stdout) << arquivos.size() << " entradas do corpus conferidas\n";
    return arquivos.isEmpty() ? 1 : 0;
}
