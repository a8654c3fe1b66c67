# The Debian package: cpack -G DEB in a configured build folder makes
# varnoke_<version>_amd64.deb (scripts/package-check.sh builds and checks it).
set(VARNOKE_MAINTAINER "VARNOKE maintainers <maintainers@varnoke.example.org>")

# Files a Debian package carries beside the installed program.
set(VARNOKE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/varnoke)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(
    COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog
    OUTPUT_FILE ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${VARNOKE_DOC_DIR})
foreach(page varnoke.1 varnoke-verificar.1)
    execute_process(
        COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/${page}
        OUTPUT_FILE ${PROJECT_BINARY_DIR}/packaging/${page}.gz
        COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnoke)
set(CPACK_PACKAGE_VENDOR "The VARNOKE developers")
set(CPACK_PACKAGE_CONTACT "${VARNOKE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNOKE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://varnoke.example.org/)
# The synopsis, then the extended description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "digital certificate requests, seals and envelopes for the tax authority")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VARNOKE prepares, on the taxpayer's own machine, what the tax authority
needs to issue digital certificates: validated identity data, an RSA key
pair whose private key never leaves the machine, a certificate request,
seal requests for each branch, a signed envelope of seal requests and
signed renewal files. Its windows are in Spanish.
.
varnoke-verificar checks such files from the command line.")
# The libraries it links come from dpkg-shlibdeps; what Qt loads at run time
# (the X11 platform plugin, its Spanish texts) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
