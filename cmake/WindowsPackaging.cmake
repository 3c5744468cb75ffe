# The Windows installer and archive: `cpack` in the mingw build makes
# tavinel-<version>-win64.exe, a 64-bit NSIS installer (silent with /S) with
# a Start-menu entry and an uninstaller, and tavinel-<version>-win64.zip, the
# same programs for those who do not install: the window, tavinel.exe, and the
# command-line tools beside it in bin. The programs are linked
# statically, so nothing else goes with them.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME tavinel)
set(CPACK_PACKAGE_VENDOR Tavinel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "receive a file from a Tavinel sender over a serial line")
set(CPACK_PACKAGE_FILE_NAME tavinel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tavinel Receiver")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/resources/debian/copyright)
set(CPACK_PACKAGE_EXECUTABLES tavinel "Tavinel Receiver")

set(CPACK_NSIS_PACKAGE_NAME "Tavinel Receiver ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Tavinel Receiver")
# Debian's 64-bit-only Wine cannot run NSIS's default 32-bit stub, and a
# 64-bit installer writes to the 64-bit registry and Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME bin/tavinel.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/win32app/generated/tavinel.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/win32app/generated/tavinel.ico)
set(CPACK_NSIS_CONTACT "contact@tavinel.example")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)
