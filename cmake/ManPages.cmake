# Man pages, each made from one source so that it cannot fall out of step with
# the program it describes. Both functions build the page with `all`, gzip it
# as Debian wants it, and install it into share/man/man1.
#
# A command-line tool: help2man writes the page from the tool's own --help and
# --version (ProjectVersion.cmake gives the version line), in English whatever
# the builder's locale. Call it after add_executable; INCLUDE names help2man
# include files, read in that order, for sections that --help has no place
# for (EXIT STATUS, FILES, SEE ALSO):
#
#     tavinel_add_help2man_page(tavinel-port
#         NAME "point the receiver's COM names at serial devices"
#         INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/tavinel-port/tavinel-port.h2m)
#
# A program without a command line, such as the tavinel window: an scdoc
# source named <program>.1.scd, written by hand or filled from a template in
# the same folder's CMakeLists.txt:
#
#     tavinel_add_scdoc_page(${TAVINEL_GENERATED_DIR}/man/tavinel.1.scd)
include_guard(GLOBAL)
include(GNUInstallDirs)

find_program(TAVINEL_HELP2MAN help2man REQUIRED)
find_program(TAVINEL_SCDOC scdoc REQUIRED)
find_program(TAVINEL_GZIP gzip REQUIRED)

set(TAVINEL_MAN_DIR ${PROJECT_BINARY_DIR}/man)

function(_tavinel_install_man_page page)
  add_custom_target(${page}.man ALL DEPENDS ${TAVINEL_MAN_DIR}/${page}.gz)
  install(FILES ${TAVINEL_MAN_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

function(tavinel_add_help2man_page tool)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "NAME" "INCLUDE")
  if(NOT page_NAME)
    message(FATAL_ERROR "tavinel_add_help2man_page(${tool}): NAME is required")
  endif()
  list(TRANSFORM page_INCLUDE PREPEND --include= OUTPUT_VARIABLE include_options)
  set(page ${tool}.1)
  add_custom_command(
    OUTPUT ${TAVINEL_MAN_DIR}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVINEL_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANGUAGE=
            ${TAVINEL_HELP2MAN} --no-info --section=1 --name=${page_NAME} ${include_options}
            --output=${TAVINEL_MAN_DIR}/${page} $<TARGET_FILE:${tool}>
    # -n: no name or time stamp inside, so the same page gives the same bytes.
    COMMAND ${TAVINEL_GZIP} -9nf ${TAVINEL_MAN_DIR}/${page}
    DEPENDS ${tool} ${page_INCLUDE}
    COMMENT "Writing the ${tool} man page from its --help"
    VERBATIM)
  _tavinel_install_man_page(${page})
endfunction()

function(tavinel_add_scdoc_page source)
  get_filename_component(page ${source} NAME_WLE)
  add_custom_command(
    OUTPUT ${TAVINEL_MAN_DIR}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVINEL_MAN_DIR}
    COMMAND sh -c "\"$1\" < \"$2\" > \"$3\""
            sh ${TAVINEL_SCDOC} ${source} ${TAVINEL_MAN_DIR}/${page}
    COMMAND ${TAVINEL_GZIP} -9nf ${TAVINEL_MAN_DIR}/${page}
    DEPENDS ${source}
    COMMENT "Writing the ${page} man page"
    VERBATIM)
  _tavinel_install_man_page(${page})
endfunction()
