# The tool that grabs the program's windows for the manual (scripts/take_manual_pictures.sh
# builds and runs it; it is not part of a normal build).
if(TARGET domicra_app AND TARGET domicra_images)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Gui)
  add_executable(domicra_manual_grab EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/docs/manual/tools/grab_windows.cpp)
  target_link_libraries(domicra_manual_grab PRIVATE domicra_app domicra_images)
  set_target_properties(domicra_manual_grab PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endif()
