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
if(QUIL_FUZZ)
    # Every unit carries coverage counters, so a fuzzer learns from the parser it drives
    # and not only from its own file; the unit tests link them like any other program.
    add_compile_options(-fsanitize=fuzzer-no-link)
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

# quil_add_fuzzer(NAME SOURCES... [LIBS...] [CORPUS dir]): a libFuzzer target, built with
# QUIL_FUZZ only. CORPUS is its seed folder (relative to the calling folder); every target is
# listed in fuzzers.txt of the build folder (name, program, seeds) for scripts/test-native.
set(QUIL_FUZZ_MANIFEST ${CMAKE_BINARY_DIR}/fuzzers.txt)
file(WRITE ${QUIL_FUZZ_MANIFEST} "")
function(quil_add_fuzzer name)
    if(NOT QUIL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(corpus "")
    if(F_CORPUS)
        get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(APPEND ${QUIL_FUZZ_MANIFEST} "${name}\t${CMAKE_CURRENT_BINARY_DIR}/${name}\t${corpus}\n")
endfunction()

# The portable units; each folder's CMakeLists.txt checks QUIL_NATIVE to leave out what
# needs Windows.
set(QUIL_NATIVE ON)
add_library(quilformtext STATIC runtime/src/form/FormText.cpp runtime/src/form/FormBlobs.cpp runtime/src/form/ControlKinds.cpp
    runtime/src/form/PictureBlob.cpp runtime/src/form/FormFontBlock.cpp)
target_include_directories(quilformtext PUBLIC runtime/include)
quil_add_portable_test(form_text_tests
    SOURCES runtime/tests/FormTextTest.cpp runtime/tests/FormBlobsTest.cpp runtime/tests/PictureBlobTest.cpp
    LIBS quilformtext)
# The environment's reading of numbers others wrote.
add_library(quilnumbertext STATIC environment/base/NumberText.cpp)
target_include_directories(quilnumbertext PUBLIC environment)
quil_add_portable_test(number_text_tests SOURCES environment/tests/NumberTextTest.cpp LIBS quilnumbertext)
quil_add_fuzzer(fuzz_number_text SOURCES environment/fuzz/fuzz_number_text.cpp LIBS quilnumbertext
    CORPUS environment/fuzz/corpus)
quil_add_fuzzer(fuzz_form_text SOURCES runtime/fuzz/fuzz_form_text.cpp LIBS quilformtext
    CORPUS runtime/fuzz/corpus/form_text)
quil_add_fuzzer(fuzz_form_blobs SOURCES runtime/fuzz/fuzz_form_blobs.cpp LIBS quilformtext
    CORPUS runtime/fuzz/corpus/form_blobs)
# The data grid's rows and columns, apart from its window.
quil_add_portable_test(grid_model_tests SOURCES runtime/tests/GridModelTest.cpp runtime/src/database/GridModel.cpp)
target_include_directories(grid_model_tests PRIVATE runtime/src/database)
foreach(dir IN ITEMS components/source_editor environment/findinfiles components/class_tree components/quick_help components/form_model components/database database_wizard builder typelib_importer config_tool help)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT dir IN_LIST QUIL_SKIP_COMPONENTS)
        add_subdirectory(${dir})
    endif()
endforeach()
