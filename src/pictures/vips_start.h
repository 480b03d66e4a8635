// libvips needs one start per process before any picture work.
#pragma once

#include <string>
#include <string_view>

#include <vips/vips.h>

namespace domicra::pictures {

// Starts libvips once for the whole process; later calls return the first call's answer.
// False with the reason when it cannot start.
bool StartVips(std::string* reason = nullptr);

// The text of libvips's last error, and clears it.
std::string TakeVipsError();

// Checks the size a picture's header claims before anything is decoded: the first bytes of the
// file at fd (read without moving its offset), else libvips's reading of the header alone. Empty
// when the picture may be decoded, else the refusal (TooLargeText) naming it as name.
std::string CheckPictureSize(int fd, std::string_view name);

// Shrinks the picture at fd on load as vips_thumbnail_source does (width, then the options, ending
// with nullptr). libvips reads BMP only through ImageMagick, which takes no descriptor: a BMP is
// read whole (its size is checked by the caller) and given from memory. 0 on success.
int ThumbnailOfFile(int fd, VipsImage** out, int width, ...);

}  // namespace domicra::pictures
