# The reliability harnesses as a library: the smoke tests (tests/reliability/) run them briefly,
# the driver (domicra_reliability) fully. Included by whichever of the two is configured first.
add_library(domicra_reliability_harness STATIC
  ${CMAKE_CURRENT_LIST_DIR}/harness/conditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/harness/save_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/harness/site_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/harness/workspace.cpp)
target_include_directories(domicra_reliability_harness PUBLIC
  ${CMAKE_CURRENT_LIST_DIR}/harness ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(domicra_reliability_harness PUBLIC domicra_core)
target_compile_definitions(domicra_reliability_harness PUBLIC
  DOMICRA_DATA_DIR="${CMAKE_SOURCE_DIR}/data/"
  DOMICRA_PICTURES_DIR="${CMAKE_SOURCE_DIR}/fuzz/corpus/decode_picture"
  DOMICRA_SITE_TOOL="${DOMICRA_STAGE_DIR}/domicra-site")

# The large-input cases in the desktop program's windows.
if(TARGET domicra_app)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_library(domicra_reliability_gui STATIC ${CMAKE_CURRENT_LIST_DIR}/harness/window_cases.cpp)
  target_include_directories(domicra_reliability_gui PUBLIC
    ${CMAKE_CURRENT_LIST_DIR}/harness ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/gui/images)
  target_link_libraries(domicra_reliability_gui PUBLIC domicra_app Qt6::Test)
endif()
