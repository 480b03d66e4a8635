# Picture decoding through the program's own entry; needs the Qt picture library.
if(TARGET domicra_images)
  domicra_fuzzer(decode_picture domicra_images)
endif()
