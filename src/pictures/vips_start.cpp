#include "pictures/vips_start.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips.h>

#include <cstdarg>
#include <mutex>

#include "pictures/picture_limits.h"

namespace domicra::pictures {

bool StartVips(std::string* reason) {
  static std::once_flag once;
  static bool started = false;
  static std::string failure;
  std::call_once(once, [] {
    started = VIPS_INIT("domicra") == 0;
    if (!started) failure = TakeVipsError();
    // The pictures are read once each: libvips's operation cache would only hold memory.
    if (started) vips_cache_set_max(0);
  });
  if (!started && reason) *reason = failure;
  return started;
}

std::string TakeVipsError() {
  std::string text = vips_error_buffer();
  vips_error_clear();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

namespace {

// Up to n bytes from the start of the file, without moving the descriptor's offset.
std::string HeadOf(int fd, std::size_t n) {
  std::string head(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = pread(fd, head.data() + got, n - got, static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  head.resize(got);
  return head;
}

}  // namespace

std::string CheckPictureSize(int fd, std::string_view name) {
  const std::string head = HeadOf(fd, kHeaderBytes);
  if (auto size = HeaderSize(head))
    return TooManyPixels(size->width, size->height) ? TooLargeText(name, size->width, size->height) : std::string();
  // Other formats: libvips reads the header alone when asked for sequential access.
  VipsSource* source = vips_source_new_from_descriptor(fd);
  if (!source) {
    TakeVipsError();
    return {};
  }
  VipsImage* header = vips_image_new_from_source(source, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
  g_object_unref(source);
  lseek(fd, 0, SEEK_SET);
  if (!header) {
    TakeVipsError();  // the decoder that follows reports what is wrong with the file
    return {};
  }
  const auto width = static_cast<std::uint64_t>(vips_image_get_width(header));
  const auto height = static_cast<std::uint64_t>(vips_image_get_height(header));
  g_object_unref(header);
  return TooManyPixels(width, height) ? TooLargeText(name, width, height) : std::string();
}

int ThumbnailOfFile(int fd, VipsImage** out, int width, ...) {
  va_list options;
  va_start(options, width);
  int result = -1;
  const std::string head = HeadOf(fd, 2);
  if (head == "BM") {
    struct stat st {};
    std::string bytes;
    if (fstat(fd, &st) == 0 && st.st_size > 0) bytes = HeadOf(fd, static_cast<std::size_t>(st.st_size));
    if (!bytes.empty()) {
      // The blob owns its copy, held by the operation for as long as the result needs it.
      VipsBlob* blob = vips_blob_copy(bytes.data(), bytes.size());
      result = vips_call_split("thumbnail_buffer", options, blob, out, width);
      vips_area_unref(VIPS_AREA(blob));
    } else {
      vips_error("domicra", "%s", "cannot read the picture");
    }
  } else {
    VipsSource* source = vips_source_new_from_descriptor(fd);
    if (source) {
      result = vips_call_split("thumbnail_source", options, source, out, width);
      g_object_unref(source);
    }
  }
  va_end(options);
  return result;
}

}  // namespace domicra::pictures
