# Installing: `cmake --install build --prefix P` puts the reader in P/bin, the
# window module in P/lib/divan, the sample collection with its fonts in
# P/share/divan/collection, the manual pages, a desktop entry and an icon.
# `cpack -G DEB` in the build folder packs the same as two packages: divan
# (the reader, the terminal and the script mode) and divan-window (the window
# module, the only part that needs SDL2).
include(GNUInstallDirs)

install(TARGETS divan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT reader)
if(TARGET divan-import)
  install(TARGETS divan-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT reader)
endif()
install(DIRECTORY ${DIVAN_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/divan/collection
        COMPONENT reader)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/divan.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT reader)
if(TARGET divan-import)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/divan-import.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT reader)
endif()

# The window front end's own files.
if(DEFINED DIVAN_WINDOW_MODULE AND TARGET ${DIVAN_WINDOW_MODULE})
  install(TARGETS ${DIVAN_WINDOW_MODULE} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/divan
          COMPONENT window)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/divan.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/divan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)

set(CPACK_PACKAGE_NAME divan)
set(CPACK_PACKAGE_VENDOR "the divan developers")
set(CPACK_PACKAGE_CONTACT "divan developers <divan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard reader for a divan of Persian poetry on a PC text console")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL reader window)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Packages carry the programs without their debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# Library dependencies come from the binaries themselves (dpkg-shlibdeps),
# so each package asks for what it links and nothing else.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_READER_PACKAGE_NAME divan)
set(CPACK_DEBIAN_READER_PACKAGE_RECOMMENDS divan-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME divan-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "divan (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_READER_DESCRIPTION "the reader in the terminal and the script mode, the sample collection and its fonts")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION "the reader's window front end (SDL2)")
include(CPack)
