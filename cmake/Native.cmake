# The native (Linux) build of the portable units. Configure with
#   cmake -S . -B build/native -G Ninja [-DQUIL_SANITIZE=ON] [-DQUIL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++]
project(QuillonPortable C CXX)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
add_compile_options(-Wall -Wextra)

option(QUIL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUIL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(QUIL_SANITIZE OR QUIL_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

function(quil_add_portable_test name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# quil_add_fuzzer(NAME SOURCES... LIBS...): a libFuzzer target, built with QUIL_FUZZ only.
function(quil_add_fuzzer name)
    if(NOT QUIL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# The portable units; each folder's CMakeLists.txt checks QUIL_NATIVE to leave out what
# needs Windows.
set(QUIL_NATIVE ON)
add_library(quilformtext STATIC runtime/src/form/FormText.cpp runtime/src/form/FormBlobs.cpp runtime/src/form/ControlKinds.cpp)
target_include_directories(quilformtext PUBLIC runtime/include)
# The data grid's rows and columns, apart from its window.
quil_add_portable_test(grid_model_tests SOURCES runtime/tests/GridModelTest.cpp runtime/src/database/GridModel.cpp)
target_include_directories(grid_model_tests PRIVATE runtime/src/database)
foreach(dir IN ITEMS components/source_editor environment/findinfiles components/class_tree components/quick_help components/form_model components/database database_wizard builder typelib_importer config_tool help)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT dir IN_LIST QUIL_SKIP_COMPONENTS)
        add_subdirectory(${dir})
    endif()
endforeach()
