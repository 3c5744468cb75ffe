# Run by CPack on the staged files before it packs them. Strips the programs as
# Debian's own packaging does: the symbols, and the compiler's .comment and
# .note sections, which a plain `strip` keeps and a package has no use for.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_TAVINEL_STRIP} --remove-section=.comment --remove-section=.note
            --strip-unneeded ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
