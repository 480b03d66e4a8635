target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp)
