target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/project_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_sync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listing_document.cpp)
