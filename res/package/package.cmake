# What `cmake --install` lays out beside the programs and the help guide:
# the AppStream metainfo, the man pages, bash completion and the Debian
# documentation files; and `make package`, a Debian package built by CPack.
set(LUMORA_SCREENSHOT_URL "https://www.tessmark.example/lumora/screenshots"
    CACHE STRING "Where the docs/ screenshots are published, named in the AppStream metainfo")

set(package_dir "${CMAKE_CURRENT_LIST_DIR}")
set(res_dir "${package_dir}/..")
set(package_out "${CMAKE_BINARY_DIR}/package")

if(LUMORA_HOMEPAGE_URL)
  set(LUMORA_METAINFO_HOMEPAGE "${LUMORA_HOMEPAGE_URL}")
else()
  set(LUMORA_METAINFO_HOMEPAGE "https://${LUMORA_MAKER_WEB}")
endif()
configure_file("${package_dir}/tessmark-lumora.metainfo.xml.in"
               "${package_out}/example.tessmark.lumora.metainfo.xml" @ONLY)
install(FILES "${package_out}/example.tessmark.lumora.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Man pages and the changelog are installed compressed, without a time
# stamp in the gzip header, so the package is the same on every build.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_files)
foreach(source IN ITEMS "${res_dir}/man/lumora-convert.1" "${res_dir}/man/tessmark-lumora.1"
                        "${package_dir}/changelog")
  get_filename_component(name "${source}" NAME)
  add_custom_command(
    OUTPUT "${package_out}/${name}.gz"
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" "${GZIP_PROGRAM}" "${source}" "${package_out}/${name}.gz"
    DEPENDS "${source}"
    VERBATIM)
  list(APPEND compressed_files "${package_out}/${name}.gz")
endforeach()
add_custom_target(lumora_package_files ALL DEPENDS ${compressed_files})

install(FILES "${package_out}/lumora-convert.1.gz" "${package_out}/tessmark-lumora.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${res_dir}/completion/lumora-convert"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
install(FILES "${package_dir}/copyright" "${package_out}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tessmark-lumora")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessmark-lumora)
set(CPACK_PACKAGE_VENDOR Tessmark)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Tessmark <${LUMORA_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wizard that turns spreadsheet contacts into vCard files")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessmark Lumora reads the contacts kept in .xls, .xlsx, .ods and CSV
files, pairs the sheet's columns with 60 contact fields (by hand, by
their names, or from a saved mapping) and writes vCard 2.1, 3.0 or 4.0
files, one per contact or all in one. It comes as a desktop wizard and
as the command-line converter lumora-convert.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMORA_METAINFO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts the pages are laid out for; opening the guide and the homepage.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
