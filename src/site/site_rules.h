// Rules the generator and its pages share: page colour, image folder, picture names and copies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace domicra::fs {
class SourceFile;
}

namespace domicra::site {

// The frame colour of HtmlColorIndex 0..6; empty for any other index.
std::string_view PageBgColor(int htmlColorIndex);

// HtmlOutputFolder without its trailing separators, followed by "/ImagexOut".
std::string ImageFolder(std::string_view htmlOutputFolder);

// The text after the path's last full stop, letters unchanged; the whole path when it has none.
std::string_view PictureExt(std::string_view path);

// How many first bytes of a file IsPictureHead needs.
inline constexpr std::size_t kPictureHeadBytes = 12;

// True when the bytes begin like a JPEG, GIF, PNG, BMP or WebP file.
bool IsPictureHead(std::string_view head);

// True when the path holds a NUL or another control byte (below 0x20, or 0x7F).
bool HasControlByte(std::string_view path);

// True when the path, free of control bytes, names an existing ordinary, non-hidden file that is a
// picture by its first bytes. Anything else counts as missing. Tested anew on every call.
bool PictureExists(std::string_view path);

// PictureExists for a picture that is about to be copied: the file is opened and its first bytes
// read once, and it stays open in file for the copy. Remembers nothing between calls.
bool OpenPicture(std::string_view path, fs::SourceFile& file);

// The file name of the main page: the text after the last separator of its path.
std::string_view MainPageName(std::string_view htmlOutputPath);

// Replaces the target with the whole source; the target is cut to the source's length.
// False with the system's reason when the source cannot be read or the target written.
bool CopyWhole(std::string_view source, std::string_view target, std::string* reason);

}  // namespace domicra::site
