# Assembles the installed tree of Quillon from a build:
#   cmake -DROOT=<tree> -DSOURCE=<source tree> -DQUILLON=... -DBUILDER=... -DTYPEFORGE=...
#         -DTYPEFORGE_CLI=... -DKITPREP=... -DTABLEMAKER=... -DTABLEMAKER_DATA=... -DRUNTIME_LIB=...
#         -DFORMTEXT_LIB=... -DDATABASE_LIB=... -DQUICKHELP=...
#         [-DSTRIP=...] [-DHELP_DIR=<built help files>] [-DHELP_MAP=<QuillonHelp.cfg>] -P Layout.cmake
#
#   Bin\        the programs and servers, QuilAdds.ini, TIPOFDAY.TXT, Tablemaker's template database
#   Include\    the runtime's headers          Lib\      the runtime's libraries (libquildb.a: the
#                                              database wrappers with the database layer and SQLite)
#   LibSrc\     the runtime's sources, with the GNUMakefile the wizard runs
#   Help\       help files, the quick-help file Templates\Typeforge\  the wrapper templates
#   Bin\Galery\iHelp\QuillonHelp.cfg  the environment's help map (its Location: ..\Help\QuillonHelp.chm)
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT}/Bin ${ROOT}/Lib ${ROOT}/Include ${ROOT}/LibSrc ${ROOT}/Help ${ROOT}/Templates/Typeforge)
file(COPY ${QUILLON} ${BUILDER} ${TYPEFORGE} ${TYPEFORGE_CLI} ${KITPREP} ${TABLEMAKER} ${TABLEMAKER_DATA}
          ${SOURCE}/environment/main/QuilAdds.ini ${SOURCE}/environment/main/TIPOFDAY.TXT
     DESTINATION ${ROOT}/Bin)
file(COPY ${RUNTIME_LIB} ${FORMTEXT_LIB} ${DATABASE_LIB} DESTINATION ${ROOT}/Lib)
file(COPY ${SOURCE}/runtime/include/quil DESTINATION ${ROOT}/Include)
file(COPY ${SOURCE}/runtime/src/ DESTINATION ${ROOT}/LibSrc)
file(COPY ${SOURCE}/installer/libsrc/GNUMakefile DESTINATION ${ROOT}/LibSrc)
file(COPY ${SOURCE}/typelib_importer/templates/QuilWrappers.xsl DESTINATION ${ROOT}/Templates/Typeforge)
file(COPY ${QUICKHELP} DESTINATION ${ROOT}/Help)
# Debug information stays in the build: the installed programs are a tenth of the size.
if(STRIP)
    file(GLOB programs ${ROOT}/Bin/*.exe ${ROOT}/Bin/*.dll)
    foreach(program IN LISTS programs)
        execute_process(COMMAND ${STRIP} --strip-debug ${program} RESULT_VARIABLE stripped)
        if(NOT stripped EQUAL 0)
            message(FATAL_ERROR "${STRIP} could not strip ${program}")
        endif()
    endforeach()
    file(GLOB libraries ${ROOT}/Lib/*.a)
    foreach(library IN LISTS libraries)
        execute_process(COMMAND ${STRIP} --strip-debug ${library})
    endforeach()
endif()
file(GLOB help_files ${SOURCE}/installer/help/*)
if(help_files)
    file(COPY ${help_files} DESTINATION ${ROOT}/Help)
endif()
# The help files the build compiled (none when it had no help compiler) and the map Quillon
# finds its help through.
if(HELP_DIR)
    file(GLOB built_help ${HELP_DIR}/*.chm)
    if(built_help)
        file(COPY ${built_help} DESTINATION ${ROOT}/Help)
    endif()
endif()
if(HELP_MAP AND EXISTS ${HELP_MAP})
    file(COPY ${HELP_MAP} DESTINATION ${ROOT}/Bin/Galery/iHelp)
endif()
