#include "FonteDoCodigo.h"

#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

#include <windows.h>
#include <aclapi.h>

namespace {

// O código cabe folgado nisto; o que passa é lido só até aqui.
constexpr int maiorLinha = 4096;

// O usuário que roda o programa (TOKEN_USER), no tamanho que o sistema pede; vazio se não há.
std::vector<char> usuarioDoProcesso()
{
    std::vector<char> usuario;
    HANDLE credencial = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &credencial))
        return usuario;
    DWORD tamanho = 0;
    GetTokenInformation(credencial, TokenUser, nullptr, 0, &tamanho);
    usuario.resize(tamanho);
    if (tamanho == 0 || !GetTokenInformation(credencial, TokenUser, usuario.data(), tamanho, &tamanho))
        usuario.clear();
    CloseHandle(credencial);
    return usuario;
}

// O equivalente do chmod 600: o dono é o usuário e nenhuma entrada da lista de acesso deixa outro
// ler, fora o sistema e os administradores, que leem qualquer arquivo da máquina. Sem lista de
// acesso, todos podem tudo; uma entrada de tipo desconhecido não é aceita às cegas.
bool soDoUsuario(HANDLE arquivo)
{
    const std::vector<char> usuario = usuarioDoProcesso();
    if (usuario.empty())
        return false;
    const PSID eu = reinterpret_cast<const TOKEN_USER *>(usuario.data())->User.Sid;
    PSID dono = nullptr;
    PACL acesso = nullptr;
    PSECURITY_DESCRIPTOR seguranca = nullptr;
    if (GetSecurityInfo(arquivo, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &dono,
                        nullptr, &acesso, nullptr, &seguranca)
        != ERROR_SUCCESS)
        return false;
    bool so = acesso && EqualSid(dono, eu);
    for (DWORD i = 0; so && i < acesso->AceCount; ++i) {
        void *entrada = nullptr;
        if (!GetAce(acesso, i, &entrada)) {
            so = false;
            break;
        }
        const auto *cabecalho = static_cast<const ACE_HEADER *>(entrada);
        // Negar acesso e o que só passa por herança a arquivos novos não abrem este arquivo a ninguém.
        if (cabecalho->AceType == ACCESS_DENIED_ACE_TYPE || (cabecalho->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        if (cabecalho->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            so = false;
            break;
        }
        auto *permite = static_cast<ACCESS_ALLOWED_ACE *>(entrada);
        const PSID quem = &permite->SidStart;
        so = (permite->Mask & (FILE_READ_DATA | GENERIC_READ | GENERIC_ALL)) == 0 || EqualSid(quem, eu)
             || IsWellKnownSid(quem, WinLocalSystemSid) || IsWellKnownSid(quem, WinBuiltinAdministratorsSid);
    }
    LocalFree(seguranca);
    return so;
}

} // namespace

// Aberto primeiro, conferido depois no próprio arquivo aberto: quem troca o arquivo entre a
// conferência e a leitura não consegue. Um link (ponto de reanálise) é aberto ele mesmo, sem
// levar ao arquivo para onde aponta, e recusado; um pipe ou um dispositivo também.
bool FonteDoCodigo::primeiraLinhaSoDoUsuario(const QString &arquivo, QByteArray *linha, QString *erro)
{
    const QString nativo = QDir::toNativeSeparators(arquivo);
    const HANDLE aberto = CreateFileW(reinterpret_cast<const wchar_t *>(nativo.utf16()), GENERIC_READ | READ_CONTROL,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (aberto == INVALID_HANDLE_VALUE) {
        *erro = QStringLiteral("arquivo do código não encontrado ou ilegível: %1").arg(arquivo);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION dados{};
    bool aceito = GetFileType(aberto) == FILE_TYPE_DISK && GetFileInformationByHandle(aberto, &dados)
                  && (dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (!aceito) {
        *erro = QStringLiteral("arquivo do código não encontrado ou ilegível: %1").arg(arquivo);
    } else if ((dados.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        *erro = QStringLiteral("o arquivo do código %1 é um link: informe o arquivo mesmo").arg(arquivo);
        aceito = false;
    } else if (!soDoUsuario(aberto)) {
        *erro = QStringLiteral("o arquivo do código %1 deve ser do usuário e só ele pode lê-lo "
                               "(icacls \"%2\" /inheritance:r /grant:r %USERNAME%:R)")
                    .arg(arquivo, nativo);
        aceito = false;
    } else {
        QByteArray lido(maiorLinha, '\0');
        DWORD tamanho = 0;
        aceito = ReadFile(aberto, lido.data(), DWORD(lido.size()), &tamanho, nullptr) != 0;
        *linha = aceito ? lido.left(int(tamanho)).split('\n').first() : QByteArray();
        lido.fill('\0');
        if (!aceito)
            *erro = QStringLiteral("arquivo do código ilegível: %1").arg(arquivo);
    }
    CloseHandle(aberto);
    return aceito;
}

// No console, o código é digitado sem eco; redirecionada, a entrada é lida como está.
QString FonteDoCodigo::linhaDaEntrada(const QString &pedido)
{
    static QTextStream entrada(stdin);
    const HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
    DWORD original = 0;
    const bool terminal = GetConsoleMode(console, &original) != 0;
    if (terminal) {
        std::fprintf(stderr, "%s: ", pedido.toUtf8().constData());
        std::fflush(stderr);
        SetConsoleMode(console, original & ~DWORD(ENABLE_ECHO_INPUT));
    }
    const QString linha = entrada.readLine();
    if (terminal) {
        SetConsoleMode(console, original);
        std::fputs("\n", stderr);
    }
    return linha;
}

bool FonteDoCodigo::entradaEhTerminal()
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &modo) != 0;
}
