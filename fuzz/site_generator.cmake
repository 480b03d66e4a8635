# The whole site run on random listings, into a scratch folder, with the fixed images of data/.
domicra_fuzzer(site_generator domicra_core domicra_commands domicra_test_support)
target_compile_definitions(fuzz_site_generator PRIVATE
  DOMICRA_DATA_DIR="${CMAKE_SOURCE_DIR}/data/"
  DOMICRA_PICTURES_DIR="${CMAKE_SOURCE_DIR}/fuzz/corpus/decode_picture/")
