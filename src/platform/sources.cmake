# The file layer, by concern: files and folders (fs.cpp), the one temporary-name scheme
# (temporary.cpp), saves (saves.cpp) and the site's staged replacement (staged.cpp).
target_sources(domicra_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temporary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/staged.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cp1252.cpp)
