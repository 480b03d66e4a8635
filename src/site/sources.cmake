# The site generator: page text, fragments, the six pages, the two styles' runs and the one writer
# both write through.
target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/page_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fragments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generate_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classic_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/copy_digests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sha256.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_folder.cpp)

# The site record names every file a run wrote by its SHA-256 (OpenSSL's libcrypto).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_link_libraries(domicra_core PRIVATE PkgConfig::LIBCRYPTO)

# The "presenting" banner is carried inside the programs as bytes made from the GIF at build time.
set(DOMICRA_PRESENTING_GIF ${CMAKE_CURRENT_LIST_DIR}/presenting.gif)
set(DOMICRA_PRESENTING_CPP ${CMAKE_BINARY_DIR}/generated/site/presenting_gif.cpp)
add_custom_command(
  OUTPUT ${DOMICRA_PRESENTING_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${DOMICRA_PRESENTING_GIF} -DOUTPUT=${DOMICRA_PRESENTING_CPP}
          -DNAME=PresentingGif -P ${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake
  DEPENDS ${DOMICRA_PRESENTING_GIF} ${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake
  COMMENT "Embedding presenting.gif")
target_sources(domicra_core PRIVATE ${DOMICRA_PRESENTING_CPP})

# Where an installed program finds Domicra_Images/, relative to the installation prefix. A program
# run from the build's stage/ finds it beside itself instead.
set(DOMICRA_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/domicra" CACHE STRING
    "Folder of the installed site images, relative to the prefix")
if(IS_ABSOLUTE "${DOMICRA_DATA_INSTALL_DIR}")
  set(DOMICRA_INSTALLED_DATA_FOLDER "${DOMICRA_DATA_INSTALL_DIR}")
  set(DOMICRA_DATA_RELATIVE_FOLDER "${CMAKE_INSTALL_DATADIR}/domicra")
else()
  set(DOMICRA_INSTALLED_DATA_FOLDER "${CMAKE_INSTALL_PREFIX}/${DOMICRA_DATA_INSTALL_DIR}")
  set(DOMICRA_DATA_RELATIVE_FOLDER "${DOMICRA_DATA_INSTALL_DIR}")
endif()

# The version and these folders reach the code through one generated header.
if(PROJECT_VERSION_MINOR LESS 10)
  set(DOMICRA_VERSION_MINOR_2 "${PROJECT_VERSION_MINOR}0")
else()
  set(DOMICRA_VERSION_MINOR_2 "${PROJECT_VERSION_MINOR}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/src/domicra_config.h.in ${CMAKE_BINARY_DIR}/generated/domicra_config.h @ONLY)
target_include_directories(domicra_core PUBLIC ${CMAKE_BINARY_DIR}/generated)
include(${CMAKE_CURRENT_LIST_DIR}/modern/sources.cmake)
