# The sample listing staged beside the programs, the manual pages, the installed layout and the
# Debian package:
#   bin/            domicra, domicra-site, and domicra-launch, which starts domicra in the user's
#                   own folder (the desktop entry runs it)
#   share/domicra/  Domicra_Images/, QV_Domicra.PDF and examples/, copied into each user's folder;
#                   translations/ (the window's German and Spanish)
#   share/applications/domicra.desktop, share/icons/hicolor/{SIZExSIZE,scalable}/apps/domicra.*
#   share/mime/packages/domicra.xml (the .qvt type), share/metainfo/ (AppStream)
#   share/man/man1/, the shell completions, share/doc/domicra/copyright

if(NOT DEFINED DOMICRA_DATA_INSTALL_DIR)
  set(DOMICRA_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/domicra")
endif()

# examples/ goes to stage/examples/: the sample's picture paths are relative to the folder the
# program starts in.
file(GLOB_RECURSE DOMICRA_EXAMPLE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/examples
     ${CMAKE_SOURCE_DIR}/examples/*)
set(DOMICRA_STAGED_EXAMPLES)
foreach(rel ${DOMICRA_EXAMPLE_FILES})
  set(src ${CMAKE_SOURCE_DIR}/examples/${rel})
  set(out ${DOMICRA_STAGE_DIR}/examples/${rel})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out} DEPENDS ${src})
  list(APPEND DOMICRA_STAGED_EXAMPLES ${out})
endforeach()
add_custom_target(domicra_stage_examples ALL DEPENDS ${DOMICRA_STAGED_EXAMPLES})

# The launcher finds the data folder relative to itself, so the installation can be moved.
foreach(dir BINDIR DATA)
  if(dir STREQUAL "DATA")
    set(path ${DOMICRA_DATA_INSTALL_DIR})
  else()
    set(path ${CMAKE_INSTALL_BINDIR})
  endif()
  if(NOT IS_ABSOLUTE ${path})
    set(path ${CMAKE_INSTALL_PREFIX}/${path})
  endif()
  set(DOMICRA_FULL_${dir} ${path})
endforeach()
file(RELATIVE_PATH DOMICRA_DATA_FROM_BIN ${DOMICRA_FULL_BINDIR} ${DOMICRA_FULL_DATA})
configure_file(${CMAKE_SOURCE_DIR}/packaging/domicra-launch.in ${CMAKE_BINARY_DIR}/packaging/domicra-launch @ONLY)

# Both programs; the desktop program only when the build makes it.
install(TARGETS domicra-site RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS domicra_core domicra-media LIBRARY DESTINATION ${DOMICRA_LIBRARY_INSTALL_DIR})
if(DOMICRA_BUILD_GUI)
  install(TARGETS domicra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The window's translations, found from the program as ../share/domicra/translations.
  install(FILES ${DOMICRA_STAGE_DIR}/translations/domicra_de.qm ${DOMICRA_STAGE_DIR}/translations/domicra_es.qm
          DESTINATION ${DOMICRA_DATA_INSTALL_DIR}/translations)
endif()
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/domicra-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Domicra_Images DESTINATION ${DOMICRA_DATA_INSTALL_DIR}
        FILES_MATCHING PATTERN "*.gif")
install(FILES ${CMAKE_SOURCE_DIR}/data/QV_Domicra.PDF DESTINATION ${DOMICRA_DATA_INSTALL_DIR} OPTIONAL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${DOMICRA_DATA_INSTALL_DIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/domicra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/domicra-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME domicra.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/domicra.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/domicra-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME domicra.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/example.quorvella.domicra.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/domicra)

# Shell completions where bash-completion, zsh and fish look for those of installed programs.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/completions/domicra-site.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME domicra-site)
foreach(program domicra domicra-launch)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/completions/domicra.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/completions/_domicra-site DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/completions/domicra-site.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Manual pages, made from their scdoc sources in docs/man/ at build; domicra-launch(1) is
# domicra(1).
find_program(DOMICRA_SCDOC scdoc)
if(NOT DOMICRA_SCDOC)
  message(FATAL_ERROR "scdoc is missing: the manual pages are made with it (scripts/deps.sh installs it)")
endif()
set(DOMICRA_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(DOMICRA_MAN_PAGES)
foreach(page domicra domicra-site)
  set(src ${CMAKE_SOURCE_DIR}/docs/man/${page}.1.scd)
  set(out ${DOMICRA_MAN_DIR}/${page}.1)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${DOMICRA_MAN_DIR}
                     COMMAND ${CMAKE_COMMAND} -DSCDOC=${DOMICRA_SCDOC} -DIN=${src} -DOUT=${out}
                             -P ${CMAKE_CURRENT_LIST_DIR}/Scdoc.cmake
                     DEPENDS ${src} ${CMAKE_CURRENT_LIST_DIR}/Scdoc.cmake VERBATIM)
  list(APPEND DOMICRA_MAN_PAGES ${out})
endforeach()
file(WRITE ${DOMICRA_MAN_DIR}/domicra-launch.1 ".so man1/domicra.1\n")
add_custom_target(domicra_man_pages ALL DEPENDS ${DOMICRA_MAN_PAGES})
install(FILES ${DOMICRA_MAN_PAGES} ${DOMICRA_MAN_DIR}/domicra-launch.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: cpack -G DEB in the build folder makes domicra_VERSION_ARCH.deb, installing
# under /usr. dpkg-shlibdeps finds the libraries the programs and the media module link (our own
# libdomicra-core.so in the package's private folder); the Depends below are what they load at run
# time without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME domicra)
set(CPACK_PACKAGE_VENDOR Quorvella)
set(CPACK_PACKAGE_CONTACT "Quorvella <info@quorvella.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make a small web site from one real-estate listing")
set(CPACK_PACKAGE_DESCRIPTION "Domicra is a desktop program for real-estate agents that turns one property listing
into a small static web site: the listing's page, a gallery, a mortgage calculator, a
realtor page, an area map and a floor plan, or one modern page for phones and desktops.
It also makes an open-house flyer as a PDF and uploads the site over SFTP.
The command-line tool domicra-site does the same without the window.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quorvella.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/stage")
# The window's display plugins and the flyer's font are loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, xdg-utils")
include(CPack)
include(${CMAKE_CURRENT_LIST_DIR}/Docs.cmake)
