# The modern site style: one UTF-8 page with web pictures made through libvips (src/pictures, through src/media).
find_package(nlohmann_json 3.10 REQUIRED)
target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/modern_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modern_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modern_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp)
target_link_libraries(domicra_core PUBLIC domicra_pictures domicra_media PRIVATE nlohmann_json::nlohmann_json)
