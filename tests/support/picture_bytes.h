// Small stand-ins for picture files: the first bytes of a real file of the name's format, then a
// text that tells the copies apart. The generator takes only files with such first bytes.
#pragma once

#include <string>

namespace domicra::testing {

// The signature of the format that the name's extension names (JPEG for any other).
inline std::string PictureSignature(const std::string& name) {
  std::string ext = name.substr(name.rfind('.') == std::string::npos ? name.size() : name.rfind('.') + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext == "gif") return "GIF89a";
  if (ext == "png") return std::string("\x89PNG\r\n\x1A\n", 8);
  if (ext == "bmp") return std::string("BM\x36\0\0\0", 6);
  if (ext == "webp") return std::string("RIFF\x10\0\0\0WEBP", 12);
  return std::string("\xFF\xD8\xFF\xE0", 4);
}

// A picture file's bytes: the signature of its name's format followed by the text.
inline std::string PictureBytes(const std::string& name, const std::string& text) {
  return PictureSignature(name) + text;
}

}  // namespace domicra::testing
