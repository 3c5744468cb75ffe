# The Debian package: `cpack` in the build tree makes tavinel_<version>_<arch>.deb
# from the install rules. It is a native package (the project packages itself,
# no Debian revision), so its changelog is usr/share/doc/tavinel/changelog.gz.
include(GNUInstallDirs)
set(debian_dir ${PROJECT_SOURCE_DIR}/resources/debian)

# The changelog is history and names its versions itself; its newest entry
# must be this version, or the package would contradict itself.
file(STRINGS ${debian_dir}/changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^tavinel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "resources/debian/changelog starts with '${newest_entry}'; "
                      "add an entry for ${PROJECT_VERSION} on top")
endif()
# The changelog and the README (the user's guide), gzipped as Debian keeps
# its documents.
set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
set(readme_gz ${PROJECT_BINARY_DIR}/debian/README.md.gz)
foreach(pair "${debian_dir}/changelog;${changelog_gz}" "${PROJECT_SOURCE_DIR}/README.md;${readme_gz}")
  list(GET pair 0 document)
  list(GET pair 1 document_gz)
  add_custom_command(
      OUTPUT ${document_gz}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/debian
      COMMAND sh -c "\"$1\" -9nc < \"$2\" > \"$3\"" sh ${TAVINEL_GZIP} ${document} ${document_gz}
      DEPENDS ${document}
      VERBATIM)
endforeach()
add_custom_target(debian_documents ALL DEPENDS ${changelog_gz} ${readme_gz})
install(FILES ${debian_dir}/copyright ${changelog_gz} ${readme_gz}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tavinel)

add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake
    COMMENT "Removing what cmake --install wrote"
    VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavinel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tavinel)
set(CPACK_PACKAGE_CONTACT "Tavinel <contact@tavinel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "receive a file from a Tavinel sender over a serial line")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tavinel Receiver receives one file over a serial line (COM1 to COM4, 4800 to\n"
    "115200 bps, FXI or SB 87 interface) from a Tavinel sender, release 1.8, 1.7\n"
    "or 1.6, and writes its data bytes, exactly, to a file on disk.\n"
    "The package also holds tavinel-send, a sender simulator that sends a file\n"
    "the way each release frames it, through a cable or to a local receiver,\n"
    "tavinel-port, which lists the serial devices and points COM1 to COM4 at them,\n"
    "and tavinel-receive, the same reception without a desktop, for scripts and\n"
    "for an unattended drop folder run by systemd.")
# Stripped by StripForDebian.cmake rather than CPACK_STRIP_FILES, whose plain
# `strip` leaves sections that Debian drops.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripForDebian.cmake)
set(CPACK_TAVINEL_STRIP ${CMAKE_STRIP})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavinel.example/receiver/")
# dpkg-shlibdeps finds the linked libraries; the platform plugins are loaded
# at run time, so no linker sees them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Qt's own dialogs (file chooser, message-box buttons) in French.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
