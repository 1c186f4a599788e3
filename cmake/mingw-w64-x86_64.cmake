# Cross-building the Windows programs (64-bit) on Debian with MinGW-w64:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# (or the "windows" preset; tools/build-windows.sh does the whole release).
# The posix thread model of Debian's compilers gives std::thread. Programs
# link the C++ and GCC runtimes statically, so they need no DLL beyond the
# system's, liblookup.dll and sqlite3.dll. Programs run at build time (the
# index tool) and in tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# binmode.o: a file opened without "b" is binary too (the standard streams
# are set by common/binary_stdio_windows.cpp): bytes in, bytes out.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static /usr/${_triple}/lib/binmode.o")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
