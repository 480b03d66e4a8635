# The GIF reduction of the preview on its own; needs the Qt picture library.
if(TARGET domicra_images)
  domicra_fuzzer(gif_preview domicra_images)
endif()
