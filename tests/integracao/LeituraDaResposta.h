#ifndef LEITURADARESPOSTA_H
#define LEITURADARESPOSTA_H

#include <QByteArray>
#include <QStringList>

// Como os testes leem uma resposta do equipamento: campos, sessão, base64 e o XML que ele traz.
namespace LeituraDaResposta {

QStringList campos(const QString &resposta);
// A sessão como o equipamento a ecoa, em seis algarismos.
QString sessao(int numero);
QByteArray deBase64(const QString &campo);
// Texto do elemento no caminho dado a partir da raiz ("infCFe/ide/CNPJ"); vazio se não houver.
QString textoDoElemento(const QByteArray &xml, const QString &caminho);

} // namespace LeituraDaResposta

#endif
