# The Debian package: `cpack` in the build tree makes tavinel_<version>_<arch>.deb
# from the install rules.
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
    "the way each release frames it, through a cable or to a local receiver.")
set(CPACK_STRIP_FILES ON)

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
