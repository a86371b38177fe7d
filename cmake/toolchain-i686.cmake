# 32-bit Windows: the architecture Quillon ships for.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(QUIL_WIDL i686-w64-mingw32-widl)
set(QUIL_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/wine-emulator.cmake)
