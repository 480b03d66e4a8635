target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/listing.cpp)
