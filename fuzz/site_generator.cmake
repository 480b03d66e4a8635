# The whole site run on random listings, into a scratch folder, with the fixed images of data/.
domicra_fuzzer(site_generator domicra_core)
target_include_directories(fuzz_site_generator PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(fuzz_site_generator PRIVATE
  DOMICRA_DATA_DIR="${CMAKE_SOURCE_DIR}/data/"
  DOMICRA_PICTURES_DIR="${CMAKE_SOURCE_DIR}/fuzz/corpus/decode_picture/")
