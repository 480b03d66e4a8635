#include "pictures/print_photo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "pictures/gobject_ref.h"
#include "pictures/vips_start.h"
#include "platform/fs.h"

namespace domicra::pictures {

namespace {

using Image = GObjectRef<VipsImage>;

void SetReason(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
}

// Opens an ordinary file for reading, refusing other kinds and oversized files before any byte is read.
int OpenPicture(std::string_view path, std::string* reason) {
  if (path.empty()) {
    SetReason(reason, "no file is named");
    return -1;
  }
  std::string native = fs::ToNative(path).native();
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    SetReason(reason, fs::ReasonText(errno));
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetReason(reason, "not an ordinary file");
    return -1;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxPrintPictureBytes) {
    ::close(fd);
    SetReason(reason, "the file is larger than " + std::to_string(kMaxPrintPictureBytes >> 20) + " MB");
    return -1;
  }
  return fd;
}

}  // namespace

int PrintPixels(double points) { return std::max(1, static_cast<int>(std::lround(points / 72.0 * kPrintDpi))); }

std::optional<PrintPhoto> MakePrintPhoto(std::string_view path, double widthPt, double heightPt, std::string* reason) {
  std::string why;
  if (!StartVips(&why)) {
    SetReason(reason, "the picture library cannot start: " + why);
    return std::nullopt;
  }
  int fd = OpenPicture(path, reason);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (std::string refusal = CheckPictureSize(fd, fs::PathForMessage(path)); !refusal.empty()) {
    SetReason(reason, std::move(refusal));
    return std::nullopt;
  }
  const int wantW = PrintPixels(widthPt);
  const int wantH = PrintPixels(heightPt);

  // Shrink-on-load, upright by the orientation tag, cut to the frame around the centre; size DOWN
  // keeps a smaller picture's pixels instead of inventing new ones.
  Image image;
  VipsImage* out = nullptr;
  if (ThumbnailOfFile(fd, &out, wantW, "height", wantH, "crop", VIPS_INTERESTING_CENTRE, "size", VIPS_SIZE_DOWN,
                      nullptr) != 0) {
    SetReason(reason, TakeVipsError());
    return std::nullopt;
  }
  image.Reset(out);

  // A picture smaller than the frame in one direction comes back uncut in the other: cut it to the
  // frame's proportions here.
  {
    const double aspect = static_cast<double>(wantW) / wantH;
    int w = image->Xsize, h = image->Ysize;
    int cw = w, ch = h;
    if (static_cast<double>(w) / h > aspect + 1e-9)
      cw = std::max(1, static_cast<int>(std::lround(h * aspect)));
    else if (static_cast<double>(w) / h < aspect - 1e-9)
      ch = std::max(1, static_cast<int>(std::lround(w / aspect)));
    if (cw != w || ch != h) {
      if (vips_extract_area(image.get(), &out, (w - cw) / 2, (h - ch) / 2, cw, ch, nullptr) != 0) {
        SetReason(reason, TakeVipsError());
        return std::nullopt;
      }
      image.Reset(out);
    }
  }

  // Transparent parts print on white paper.
  if (vips_image_hasalpha(image.get())) {
    VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
    int failed = vips_flatten(image.get(), &out, "background", white, nullptr);
    vips_area_unref(VIPS_AREA(white));
    if (failed) {
      SetReason(reason, TakeVipsError());
      return std::nullopt;
    }
    image.Reset(out);
  }
  if (vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
    SetReason(reason, TakeVipsError());
    return std::nullopt;
  }
  image.Reset(out);
  if (image->BandFmt != VIPS_FORMAT_UCHAR) {
    if (vips_cast_uchar(image.get(), &out, nullptr) != 0) {
      SetReason(reason, TakeVipsError());
      return std::nullopt;
    }
    image.Reset(out);
  }
  if (image->Bands != 3) {
    if (vips_extract_band(image.get(), &out, 0, "n", 3, nullptr) != 0) {
      SetReason(reason, TakeVipsError());
      return std::nullopt;
    }
    image.Reset(out);
  }

  // Decode once into memory; the JPEG and the pixel copy both read from there.
  out = vips_image_copy_memory(image.get());
  if (!out) {
    SetReason(reason, TakeVipsError());
    return std::nullopt;
  }
  image.Reset(out);

  PrintPhoto photo;
  photo.width = image->Xsize;
  photo.height = image->Ysize;
  void* buffer = nullptr;
  size_t length = 0;
  // strip: no camera data, location or thumbnails in the printed file.
  if (vips_jpegsave_buffer(image.get(), &buffer, &length, "Q", 88, "strip", TRUE, "optimize_coding", TRUE, "interlace",
                           FALSE, nullptr) != 0) {
    SetReason(reason, TakeVipsError());
    return std::nullopt;
  }
  photo.jpeg.assign(static_cast<const char*>(buffer), length);
  g_free(buffer);

  const size_t rowBytes = static_cast<size_t>(photo.width) * 3;
  photo.rgb.resize(rowBytes * static_cast<size_t>(photo.height));
  // Rows of the image in memory lie lineBytes apart (VIPS_IMAGE_ADDR's rule, in unsigned sizes).
  const size_t lineBytes = static_cast<size_t>(vips_format_sizeof_unsafe(image->BandFmt)) *
                           static_cast<size_t>(image->Bands) * static_cast<size_t>(image->Xsize);
  for (int y = 0; y < photo.height; ++y)
    std::memcpy(photo.rgb.data() + rowBytes * static_cast<size_t>(y), image->data + lineBytes * static_cast<size_t>(y),
                rowBytes);
  return photo;
}

}  // namespace domicra::pictures
