# `make package`: a Debian package of what `cmake --install` puts under the prefix, as
# Debian's policy asks: the copyright and changelog files, stripped binaries, no
# maintainer scripts, Depends on what the program loads and nothing else.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pko)
set(CPACK_PACKAGE_VENDOR "pko")
set(CPACK_PACKAGE_CONTACT "pko <pko@pko.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cash receipt order of form KO-1: fill in, show, print")
# dpkg wants the long description in lines of at most 80 columns; CPack indents them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "pko fills in, shows and prints the cash receipt order of the unified
Russian form KO-1 («Приходный кассовый ордер») with its tear-off receipt.
The window shows the blank as it prints: click a field and type, and the
receipt follows, with the amount spelled out in Russian words.
.
Orders are kept in .zet files and payers in a dBASE III table. The order
prints on any CUPS printer at the printer's resolution, and exports into
PDF and PNG also from the command line, without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's archive has no office section; its office programs (word processors, office
# suites) are in editors.
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PKO_HOME_PAGE})
# The libraries the binaries link come from dpkg-shlibdeps. The print system's library is
# opened only to check a print job, and the blank's font files are read by name, so they
# are named here. Qt's translations and its Wayland plugin are used when present.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The blank is drawn with Liberation Mono, of whichever version the font system prefers. The
# menus' font is the desktop's.
set(PKO_FONT_PACKAGES "fonts-liberation2 | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, ${PKO_FONT_PACKAGES}")
# The office server's client library is opened by name only when an office server is set up.
# Under a Russian locale the C library's own messages, the reasons the messages name, come
# in Russian from libc-l10n.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, libpq5, libc-l10n")

# Binaries stripped as Debian's own packages are: no comment or note sections, no symbols
# a loader does not need.
set(CMAKE_STRIP ${PROJECT_SOURCE_DIR}/cmake/strip-for-package)

# The Debian changelog (a native package's changelog.gz), the project's own NEWS and the
# copyright file, in the package's documentation folder.
set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
foreach(doc changelog NEWS)
    if(doc STREQUAL "NEWS")
        set(source ${PROJECT_SOURCE_DIR}/NEWS)
    else()
        set(source ${PROJECT_SOURCE_DIR}/desktop/debian/${doc})
    endif()
    set(packed ${PROJECT_BINARY_DIR}/package-doc/${doc}.gz)
    add_custom_command(OUTPUT ${packed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package-doc
        COMMAND gzip -9 -n -c ${source} > ${packed}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND package_docs ${packed})
endforeach()
add_custom_target(package_docs ALL DEPENDS ${package_docs})
install(FILES ${package_docs} ${PROJECT_SOURCE_DIR}/desktop/debian/copyright
        DESTINATION ${package_doc})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})

# Two builds of the package from one tree are byte for byte the same: every file's time
# is the last commit's, unless SOURCE_DATE_EPOCH already says otherwise.
configure_file(${CMAKE_CURRENT_LIST_DIR}/PkoPackageTime.cmake.in
               ${PROJECT_BINARY_DIR}/PkoPackageTime.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PkoPackageTime.cmake)
include(CPack)
