# 64-bit Windows: the same code, built and tested beside the 32-bit deliverables so that it
# stays free of pointer truncation.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(QUIL_WIDL x86_64-w64-mingw32-widl)
set(QUIL_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/wine-emulator.cmake)
