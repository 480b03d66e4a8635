# The modern site style: one UTF-8 page with web pictures made through libvips (src/pictures, in the media module of src/media).
find_package(nlohmann_json 3.10 REQUIRED)
target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/modern_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modern_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modern_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extras.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qr_svg.cpp)
target_link_libraries(domicra_core PRIVATE nlohmann_json::nlohmann_json)
# The printed page's QR code of the site address.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MODERN_QR REQUIRED IMPORTED_TARGET libqrencode)
target_link_libraries(domicra_core PRIVATE PkgConfig::MODERN_QR)
