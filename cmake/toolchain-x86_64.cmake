# 64-bit Windows. Used to run the tests on machines whose kernel cannot execute 32-bit
# programs (and so cannot run the 32-bit Wine loader); the code is the same.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(QUIL_WIDL x86_64-w64-mingw32-widl)
set(QUIL_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/wine-emulator.cmake)
