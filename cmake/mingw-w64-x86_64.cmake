# Cross-compiles for 64-bit Windows with the MinGW-w64 toolchain (posix threads), so that the
# Windows bundle can be built and tested on Linux. The DLL and programs link the compiler's runtime
# statically and depend only on Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PULVEX_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${PULVEX_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${PULVEX_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${PULVEX_MINGW_TRIPLE}-windres REQUIRED)

# The toolchain's own libraries and headers sit beside its compilers; libraries built for this
# target (PULVEX_MINGW_PREFIX) are searched too.
get_filename_component(pulvex_mingw_bin "${CMAKE_C_COMPILER}" DIRECTORY)
get_filename_component(pulvex_mingw_root "${pulvex_mingw_bin}/../${PULVEX_MINGW_TRIPLE}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH "${pulvex_mingw_root}" ${PULVEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(pulvex_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${pulvex_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${pulvex_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${pulvex_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s") # the release module carries no symbols

# Toolchain files are read again for the compiler checks, which need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PULVEX_MINGW_PREFIX)

# Test programs built for Windows run under Wine, both for test discovery and under CTest.
find_program(PULVEX_WINE NAMES wine wine64)
if(PULVEX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${PULVEX_WINE}")
endif()
