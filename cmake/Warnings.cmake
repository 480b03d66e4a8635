# Warnings. Every target gets -Wall -Wextra; the program's own code under src/ also gets the
# stricter set (src/CMakeLists.txt). DOMICRA_WERROR makes every warning stop the build; the
# sanitizer preset turns it on. Third-party headers come in through imported targets, whose
# include folders are system folders, so their warnings stay out.
option(DOMICRA_WERROR "Treat compiler warnings as errors" OFF)

add_compile_options(-Wall -Wextra)
if(DOMICRA_WERROR)
  add_compile_options(-Werror)
endif()

set(DOMICRA_STRICT_WARNINGS -Wshadow -Wconversion -Wsign-conversion)
