# The Debian package of what `cmake --install` puts under the prefix (scripts/package). Its
# dependencies are the Debian packages of the libraries the programs link, as dpkg-shlibdeps finds
# them, so the package installs with apt-get on a machine that never built Quillmere.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quillmere)
set(CPACK_PACKAGE_CONTACT "Quillmere maintainers <maintainers@quillmere.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "localize the resources of Mac applications")
set(CPACK_PACKAGE_DESCRIPTION "Quillmere translates the string tables, property lists and interface files of\n\
Mac application bundles, entry by entry, with one project file per job and a\n\
dictionary per language pair that every export makes richer. It comes as a\n\
desktop program (quillmere) and a command-line tool (quillmere-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Spell checking while typing finds the target language's dictionary among these.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hunspell-fr | hunspell-dictionary")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
