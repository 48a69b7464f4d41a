# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model).
# Everything is linked statically, so a test program runs under Wine, or on a
# bare Windows machine, without any of the compiler's DLLs beside it.
#
#   cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DSORVEL_BUILD_QT=OFF -DSORVEL_BUILD_BENCHMARKS=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SORVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SORVEL_MINGW_TRIPLE}-windres)

# Headers and libraries of the target only; programs (code generators) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SORVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# try_run, gtest discovery and add_test(NAME ... COMMAND <target>) run the
# programs through Wine.
find_program(SORVEL_WINE NAMES wine wine64)
if(SORVEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SORVEL_WINE})
endif()
