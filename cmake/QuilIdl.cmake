# quil_idl(TARGET FILE.idl): compiles an interface description with widl into a header,
# the identifiers and a type library in the current binary folder; the target gets the
# identifiers and the folder on its include path (the .rc that embeds the type library
# finds it there too).
function(quil_idl target idl)
    get_filename_component(name ${idl} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
        set(arch --win64)
        set(stdole /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
    else()
        set(arch --win32)
        set(stdole /usr/lib/i386-linux-gnu/wine/i386-windows)
    endif()
    add_custom_command(
        OUTPUT ${out}.h ${out}_i.c ${out}.tlb
        COMMAND ${QUIL_WIDL} ${arch} -I/usr/include/wine/wine/windows -L${stdole}
                -h -H ${out}.h -u -U ${out}_i.c -t -T ${out}.tlb ${CMAKE_CURRENT_SOURCE_DIR}/${idl}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${idl}
        COMMENT "widl ${idl}")
    target_sources(${target} PRIVATE ${out}.h ${out}_i.c)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
    set_source_files_properties(${out}_i.c PROPERTIES COMPILE_OPTIONS "-Wno-missing-braces")
endfunction()
