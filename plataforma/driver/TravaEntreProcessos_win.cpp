/*
 * Implements the cross-process turn on Windows. The lock file and the tickets are opened with
 * CreateFileW, and the turn is a lock on one byte at offset 0, taken with LockFileEx. Each ticket
 * is a file deleted when its handle closes. The queue is read by listing names with the ticket
 * prefix. Because instante builds fixed-width names, comparing them as byte strings orders the
 * arrivals. Handles live in the qintptr fields and comoHandle turns them back into HANDLEs.
 */
#include "TravaEntreProcessos.h"

#include <QString>

#include <string>

#include <windows.h>

namespace {

HANDLE comoHandle(qintptr descritor)
{
    return reinterpret_cast<HANDLE>(descritor);
}

std::wstring largo(const QByteArray &caminho)
{
    // Paths are kept as UTF-8 bytes and converted to UTF-16 for the wide Win32 calls.
    return QString::fromUtf8(caminho).toStdWString();
}

// Só um arquivo comum (não um diretório nem um ponto de reparse, que levaria a outro lugar).
qintptr abreArquivoComum(const QByteArray &caminho, DWORD criacao, DWORD atributos)
{
    // The share flags let every process open the same lock file and tickets.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target, so the attribute
    // check below rejects it.
    const HANDLE arquivo = ::CreateFileW(largo(caminho).c_str(), GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, criacao,
                                         atributos | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(arquivo, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        ::CloseHandle(arquivo);
        return -1;
    }
    return reinterpret_cast<qintptr>(arquivo);
}

quint64 agora()
{
    LARGE_INTEGER contador = {};
    ::QueryPerformanceCounter(&contador);
    // The count is used only to order arrivals; instante pads it to 20 digits.
    return quint64(contador.QuadPart);
}

} // namespace

// O diretório local do perfil do usuário, que os outros usuários não alcançam.
QByteArray TravaEntreProcessos::diretorioDoUsuario()
{
    const QByteArray local = qgetenv("LOCALAPPDATA");
    // Without LOCALAPPDATA the directory is empty, so the constructor skips abre and calls go on
    // without the lock.
    if (local.isEmpty())
        return QByteArray();
    const QByteArray proprio = local + "\\dllsat";
    ::CreateDirectoryW(largo(proprio).c_str(), nullptr);
    const DWORD atributos = ::GetFileAttributesW(largo(proprio).c_str());
    const bool serve = atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0
                       && (atributos & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    return serve ? proprio : QByteArray();
}

void TravaEntreProcessos::abre()
{
    // OPEN_ALWAYS creates the lock file on first use and opens it afterwards.
    m_descritor = abreArquivoComum(m_diretorio + '\\' + m_nome, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
}

// A trava sai com o handle, mas o sistema pode demorar a soltá-la: ela é desfeita antes.
void TravaEntreProcessos::fecha()
{
    if (m_descritor < 0)
        return;
    // A zeroed OVERLAPPED means offset 0, the same byte that tentaTravar locks.
    OVERLAPPED regiao = {};
    ::UnlockFileEx(comoHandle(m_descritor), 0, 1, 0, &regiao);
    ::CloseHandle(comoHandle(m_descritor));
    m_descritor = -1;
}

TravaEntreProcessos::Tentativa TravaEntreProcessos::tentaTravar()
{
    OVERLAPPED regiao = {};
    // Failing immediately keeps this call from blocking, so adquire does all the waiting within
    // the deadline.
    if (::LockFileEx(comoHandle(m_descritor), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &regiao))
        return Obtida;
    const DWORD erro = ::GetLastError();
    // Only these two errors count as busy. Any other error makes the lock unusable, and adquire
    // then goes on without it.
    return erro == ERROR_LOCK_VIOLATION || erro == ERROR_IO_PENDING ? Ocupada : Inutilizavel;
}

// O bilhete é apagado pelo sistema quando o handle fecha, também quando o processo morre: todo
// bilhete na fila é de um processo vivo.
bool TravaEntreProcessos::tiraBilhete()
{
    const QByteArray chegada = instante(agora(), quint64(::GetCurrentProcessId()));
    // For counter 123456 and process 4321 the name ends in
    // ".fila.00000000000000123456.0000004321". CREATE_NEW fails instead of reusing an existing
    // name.
    const qintptr bilhete = abreArquivoComum(m_diretorio + '\\' + prefixoDosBilhetes() + chegada, CREATE_NEW,
                                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (bilhete < 0)
        return false;
    m_descritorDoBilhete = bilhete;
    m_bilhete = prefixoDosBilhetes() + chegada;
    return true;
}

bool TravaEntreProcessos::primeiroDaFila()
{
    WIN32_FIND_DATAW entrada = {};
    const HANDLE busca = ::FindFirstFileW(largo(m_diretorio + '\\' + prefixoDosBilhetes() + '*').c_str(), &entrada);
    if (busca == INVALID_HANDLE_VALUE)
        return true;
    bool primeiro = true;
    do {
        // Our own ticket equals m_bilhete, not less, so it never counts. The scan stops at the
        // first earlier name, and no listing order is assumed.
        if (QString::fromWCharArray(entrada.cFileName).toUtf8() < m_bilhete)
            primeiro = false;
    } while (primeiro && ::FindNextFileW(busca, &entrada));
    ::FindClose(busca);
    return primeiro;
}

void TravaEntreProcessos::devolveBilhete()
{
    if (m_descritorDoBilhete < 0)
        return;
    ::CloseHandle(comoHandle(m_descritorDoBilhete));
    // Closing the handle removes the ticket through FILE_FLAG_DELETE_ON_CLOSE, so no explicit
    // delete is needed.
    m_descritorDoBilhete = -1;
    m_bilhete.clear();
}
