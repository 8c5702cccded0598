# `make package`: a Debian package of what `cmake --install` puts under the prefix.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pko)
set(CPACK_PACKAGE_VENDOR "pko")
set(CPACK_PACKAGE_CONTACT "pko <pko@pko.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cash receipt order of form KO-1: fill in, show, print")
set(CPACK_PACKAGE_DESCRIPTION "pko fills in, shows and prints the cash receipt order of \
the unified Russian form KO-1 (Приходный кассовый ордер) with its tear-off receipt, keeps \
orders in .zet files and payers in a dBASE III table.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PKO_HOME_PAGE})
# The libraries the binaries link come from dpkg-shlibdeps; Qt's window system plugins, the
# form's font and the print system's library (opened only to check a print job) are loaded
# at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2 | fonts-liberation, libcups2")
include(CPack)
