# Turns a file into a C++ source that defines its bytes: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Made by the build from ${NAME}'s file; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace domicra::site {\n\n"
  "static const unsigned char kBytes[${size}] = {\n${bytes}};\n\n"
  "std::string_view ${NAME}() { return {reinterpret_cast<const char*>(kBytes), sizeof kBytes}; }\n\n"
  "}  // namespace domicra::site\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
