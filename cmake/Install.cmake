# The sample listing staged beside the programs, and the installed layout:
#   bin/            domicra, domicra-site, and domicra-launch, which starts domicra in the user's
#                   own folder (the desktop entry runs it)
#   share/domicra/  Domicra_Images/, QV_Domicra.PDF and examples/, copied into each user's folder
#   share/applications/domicra.desktop, share/icons/hicolor/SIZExSIZE/apps/domicra.png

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
install(TARGETS domicra-media LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/domicra)
if(DOMICRA_BUILD_GUI)
  install(TARGETS domicra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
include(${CMAKE_CURRENT_LIST_DIR}/Docs.cmake)
