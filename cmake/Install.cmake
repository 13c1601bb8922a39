# Installing: `cmake --install build --prefix P` puts the reader in P/bin, the
# window module in P/lib/<triplet>/divan, the sample collection with its
# fonts in P/share/divan/collection, the compressed manual pages, the
# copyright notices and the changelog in P/share/doc, a desktop entry and an
# icon. A Release (or MinSizeRel) build installs its programs stripped, as
# `--strip` does for any build.
# `cpack -G DEB` in the build folder packs the same as two packages: divan
# (the reader, the terminal and the script mode) and divan-window (the window
# module, the only part that needs SDL2).
include(GNUInstallDirs)

# Who answers for the packages: their Maintainer field and the changelog's.
set(DIVAN_MAINTAINER "the divan developers <divan@example.org>"
    CACHE STRING "The packages' maintainer, as a name and a mail address")
# The packages are native (their packaging is the project's own), so their
# version is the project's and packaging/changelog, in Debian's changelog
# form, goes in as changelog.gz. Its latest entry names the version.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog divan_changelog_head LIMIT_COUNT 1)
if(NOT divan_changelog_head MATCHES "^divan \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog's latest entry is not for ${PROJECT_VERSION}: "
                  "${divan_changelog_head}")
endif()

# The manual pages and the changelog go compressed, as Debian keeps them.
set(divan_docs ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${divan_docs})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${divan_docs}/changelog @ONLY)
set(divan_manuals divan)
if(TARGET divan-import)
  list(APPEND divan_manuals divan-import)
endif()
set(divan_compressed)
foreach(page IN LISTS divan_manuals)
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.1)
  add_custom_command(OUTPUT ${divan_docs}/${page}.1.gz
                     COMMAND gzip -9nc ${source} > ${divan_docs}/${page}.1.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND divan_compressed ${divan_docs}/${page}.1.gz)
endforeach()
add_custom_command(OUTPUT ${divan_docs}/changelog.gz
                   COMMAND gzip -9nc ${divan_docs}/changelog > ${divan_docs}/changelog.gz
                   DEPENDS ${divan_docs}/changelog VERBATIM)
add_custom_target(divan_docs ALL DEPENDS ${divan_compressed} ${divan_docs}/changelog.gz)

# Release builds install stripped programs unless told otherwise.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP TRUE)\nendif()"
          ALL_COMPONENTS)
endif()
# A stripped program also loses the compiler's .comment notes.
function(divan_install_program target destination component)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination} COMPONENT ${component}
          LIBRARY DESTINATION ${destination} COMPONENT ${component})
  set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"${file}\" COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
endfunction()

divan_install_program(divan ${CMAKE_INSTALL_BINDIR} reader)
if(TARGET divan-import)
  divan_install_program(divan-import ${CMAKE_INSTALL_BINDIR} reader)
endif()
install(DIRECTORY ${DIVAN_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/divan/collection
        COMPONENT reader)
install(FILES ${divan_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT reader)
# The desktop entry runs the reader's command, so it comes with the reader
# (which recommends the window package).
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/divan.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT reader)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/divan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT reader)

# The window front end's own files.
if(DEFINED DIVAN_WINDOW_MODULE AND TARGET ${DIVAN_WINDOW_MODULE})
  divan_install_program(${DIVAN_WINDOW_MODULE} ${DIVAN_MODULE_RELATIVE_DIR} window)
endif()

# Each package's notices (NOTICES: the program's licence and each glyph
# set's sources, copyright and licence) and changelog.
set(divan_components reader window)
set(divan_packages divan divan-window)
foreach(pair IN ZIP_LISTS divan_components divan_packages)
  install(FILES ${CMAKE_SOURCE_DIR}/NOTICES DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pair_1}
          RENAME copyright COMPONENT ${pair_0})
  install(FILES ${divan_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pair_1}
          COMPONENT ${pair_0})
endforeach()

set(CPACK_PACKAGE_NAME divan)
set(CPACK_PACKAGE_VENDOR "the divan developers")
set(CPACK_PACKAGE_CONTACT "${DIVAN_MAINTAINER}")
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
# The two libraries the programs open when they first need them
# (console/OnDemand.h), which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_READER_PACKAGE_DEPENDS "libfribidi0 (>= 1.0.0), zlib1g (>= 1:1.2.3.3.dfsg-1)")
set(CPACK_DEBIAN_READER_PACKAGE_RECOMMENDS divan-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME divan-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "divan (= ${PROJECT_VERSION})")
# The typefaces the window sets Persian text in (console/Typefaces.h).
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-hosny-amiri, fonts-sil-scheherazade")
# Descriptions in Debian's form: the synopsis, then the long description.
set(CPACK_DEBIAN_READER_DESCRIPTION
    "keyboard reader for a divan of Persian poetry
The poems of one classical Persian poet's collected works, shown on an
emulated PC colour text console of 80 x 25 cells with its own glyph fonts:
the poems by form, number and first line, a word search typed right to
left, the meters of the ghazals with their tables, and information pages.
The reader runs in a terminal with a UTF-8 locale, or headless on a script
of keys that writes the screen as text, JSON or a picture.
.
This package holds the reader, a generated sample collection with ten
Persian glyph sets, and divan-import, which makes a collection of one poet
of the public poetry export. The window front end is in divan-window.")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "window front end of the divan reader
The divan reader shows its console in a window with this module: the
80 x 25 cell console at 4:3 in any window size, sharp glyphs, the
console's blinking and tones, full screen, the clipboard for copying
a poem as Unicode text, and the Persian text set in a Naskh typeface
over the same cells.
.
It is the only part of the reader that needs SDL2, HarfBuzz and FreeType;
the reader opens it when a display is there.")
include(CPack)
