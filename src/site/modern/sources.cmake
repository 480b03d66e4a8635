# The modern site style: one UTF-8 page with web pictures made through libvips (src/pictures, in the media module of src/media).
find_package(nlohmann_json 3.10 REQUIRED)
target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/modern_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modern_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modern_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp)
target_link_libraries(domicra_core PRIVATE nlohmann_json::nlohmann_json)
