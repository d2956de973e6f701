# The Debian package (cmake --build BUILD --target package, or
# scripts/package.sh): the install tree under /usr, with the library
# dependencies computed from the binaries plus what they load or show at run
# time without linking to it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrel)
# All four parts; CPack would keep three.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quendrel developers")
set(CPACK_PACKAGE_CONTACT "The Quendrel developers <maintainers@quendrel.org>")
set(CPACK_PACKAGE_DESCRIPTION "Starting from a fixed knowledge base of goals, objectives, performance
measures, organizational conditions, asset management strategies and
maintenance contract terms, a decision-maker deletes what does not apply to
the agency; after every change the seven lists of the form show exactly what
the remaining links still reach. The suggested strategies and their contract
terms are the output. Screenings are saved as project files and summarised
in plain-text reports; quendrel-check and quendrel-report do the same
without a display.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The desktop entry names the installed knowledge base; it is written with the
# package's own prefix, not with a staging folder's.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's platform plugin, its icon's SVG plugin and the condensed face
# the form is laid out in; xdg-open shows the reports.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian asks every package for a changelog; this one has the release's entry.
execute_process(COMMAND date -u -R -d ${QUENDREL_RELEASE_DATE}
  OUTPUT_VARIABLE QUENDREL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debianchangelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(quendrel_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quendrel)

include(CPack)
