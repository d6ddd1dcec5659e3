# Read by CPack once for each generator: the artefacts' names.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PULVEX_VERSION_FILE_STEM}-windows-x64-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PULVEX_VERSION_FILE_STEM}-windows-x64")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    # The tree of the Debian package's /usr, at the top of the tarball beside install.sh.
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PULVEX_VERSION_FILE_STEM}-linux-x86_64")
    set(CPACK_PACKAGING_INSTALL_PREFIX /)
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # The per-user installer belongs to the tarball alone.
    set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_PULVEX_SYSTEM_PROJECTS})
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
