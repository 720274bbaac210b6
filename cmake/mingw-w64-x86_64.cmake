# Construção para o Windows de 64 bits a partir do Linux, com o MinGW-w64 do Debian
# (g++-mingw-w64-x86-64-posix: as threads do C++ precisam da variante posix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
